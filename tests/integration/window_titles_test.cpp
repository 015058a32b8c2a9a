// The built program on a fresh user's first start: its windows carry their own titles, nothing
// appended to them.
#include "integration/alarm_program.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowTitles, TheFirstRunWizardIsTitledAsItSaysAndNothingMore)
{
    const QString missing = ProgramUnderTest::missingServices();
    ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
    TempProgramFolder folder;
    folder.installSupplied();
    ProgramUnderTest program(folder);
    ASSERT_TRUE(program.start()) << program.error().toStdString();
    const QString wizard = QStringLiteral("Solvane quick setup wizard");
    QStringList titles;
    EXPECT_TRUE(program.waitUntil(
        [&] {
            titles = program.windowTitles();
            return titles.contains(wizard)
                || std::any_of(
                    titles.begin(), titles.end(), [&](const QString& t) { return t.startsWith(wizard); });
        },
        30000))
        << "no wizard; " << alarm_test::report(program);
    EXPECT_TRUE(titles.contains(wizard)) << titles.join(QStringLiteral(" | ")).toStdString();
    ASSERT_TRUE(program.quit());
}

} // namespace
