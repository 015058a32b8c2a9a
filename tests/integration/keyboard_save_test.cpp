// The built program on a display of its own: a wake-up time changed from the keyboard reaches
// "sv.ini" shortly after the last key, while the program runs on, so a power cut in the night
// cannot take it back.
#include "core/app_state.h"
#include "core/ole_date.h"
#include "core/settings_record.h"
#include "core/settings_store.h"
#include "support/program_under_test.h"
#include "support/quiet_new_user.h"
#include "support/temp_program_folder.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

class KeyboardSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString missing = ProgramUnderTest::missingServices();
        ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
    }
    // The daily wake-up time "sv.ini" holds now, as a time of day.
    QTime storedWakeTime() const
    {
        SettingsRecord record;
        if (SettingsRecordFile::decode(folder.read(QStringLiteral("sv.ini")), record)
            < SettingsRecordFile::kUsedSize)
            return {};
        return OleDate::time(record.dailyWakeTime);
    }

    TempProgramFolder folder;
    ProgramUnderTest program { folder };
};

TEST_F(KeyboardSave, TheNewWakeUpTimeIsOnDiskWhileTheProgramRuns)
{
    // A user who wakes at 6:00; the program starts as on any ordinary day.
    folder.installSupplied();
    ASSERT_TRUE(CreateUser(quietNewUser()));
    AppState& s = AppState::instance();
    s.record.dailyWakeTime = OleDate::fromDateTime(QDate::currentDate(), QTime(6, 0));
    s.settings.FirstTimer = 20;
    SaveChanges();
    ASSERT_EQ(storedWakeTime(), QTime(6, 0));

    ASSERT_TRUE(program.start()) << program.error().toStdString();
    ASSERT_FALSE(program.waitForWindow().isEmpty())
        << "no window; the program said: " << program.output().toStdString();

    // An hour later, then three minutes earlier.
    program.press({ QStringLiteral("ctrl+Up"), QStringLiteral("alt+Down"), QStringLiteral("alt+Down"),
        QStringLiteral("alt+Down") });

    const QTime expected(6, 57);
    program.waitUntil([&] { return storedWakeTime() == expected; }, 20000);
    EXPECT_EQ(storedWakeTime(), expected) << "sv.ini holds " << storedWakeTime().toString().toStdString();
    EXPECT_TRUE(program.running()) << program.output().toStdString();
}

} // namespace
