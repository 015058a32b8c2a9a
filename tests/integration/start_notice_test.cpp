// A start that finds a damaged settings file tells the user with a notice; the built program
// must ring at the wake-up minute while that notice waits for its OK, and a logout's SIGTERM
// during it must still quit and save.
#include "integration/alarm_program.h"

#include <gtest/gtest.h>

namespace {

TEST(StartNotice, TheAlarmRingsWhileTheResetNoticeWaitsAndSigtermStillQuits)
{
    const QString missing = ProgramUnderTest::missingServices();
    ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
    TempProgramFolder folder;
    ProgramUnderTest program(folder);
    const QDateTime wake = alarm_test::tomorrowAtSeven();
    ASSERT_TRUE(alarm_test::saveUserWakingAt(folder, wake, [](AppState& s) { s.settings.vDontShow = true; }));
    // An emptied weekly schedule: the start resets it and says so.
    folder.write(QStringLiteral("weekly.ini"), QByteArray());

    // The main window and the notice.
    ASSERT_TRUE(alarm_test::startBefore(program, wake));
    ASSERT_TRUE(program.waitUntil([&] { return program.windows().size() >= 2; }, 20000))
        << "no notice; " << alarm_test::report(program);
    EXPECT_FALSE(program.output().contains(QStringLiteral("is not connected")))
        << alarm_test::report(program);

    // The wake-up minute comes with the notice still open: the alarm starts its sound.
    ASSERT_TRUE(alarm_test::stillBefore(program, wake, 0));
    EXPECT_TRUE(program.waitUntil([&] { return program.output().contains(QStringLiteral("music ")); },
        int(program.now().msecsTo(wake)) + 8000))
        << "the alarm did not start while the notice waited; " << alarm_test::report(program);
    EXPECT_GE(program.now(), wake) << "the alarm started before its minute";
    EXPECT_GE(program.windows().size(), 2) << "the notice went away by itself";

    const QByteArray before = folder.read(QStringLiteral("news.ini"));
    ASSERT_TRUE(program.quit(15000)) << "SIGTERM during the notice did not end the program";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_NE(folder.read(QStringLiteral("news.ini")), before) << "the quit did not save";
    EXPECT_FALSE(program.output().contains(QStringLiteral("is not connected")))
        << alarm_test::report(program);
}

} // namespace
