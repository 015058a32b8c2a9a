// A start that finds a damaged settings file tells the user with a notice; the built program
// must ring at the wake-up minute while that notice waits for its OK, and a logout's SIGTERM
// during it must still quit and save. A start that cannot read some of its stored files says so
// on the face line and rings with what it could read.
#include "integration/alarm_program.h"
#include "integration/sound_monitor.h"
#include "support/quiet_new_user.h"

#include <QDir>
#include <QFileInfo>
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

namespace {

using sound_test::Monitor;

// The built program started ten seconds before its wake-up minute by its own clock, with some of
// its stored files unreadable; the alarm must be heard on its sink in that minute.
class UnreadableAtStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString missing = ProgramUnderTest::missingServices();
        ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
    }

    // A user's settings with the daily alarm at `wake`, as the clock showed it at the last save.
    void saveUser(const QTime& wake)
    {
        folder.installSupplied();
        ASSERT_TRUE(CreateUser(quietNewUser()));
        AppState& s = AppState::instance();
        s.record.dailyWakeTime = OleDate::fromTime(wake);
        s.Heures = QString::number(wake.hour() % 12 == 0 ? 12 : wake.hour() % 12);
        s.Minutes = wake.toString(QStringLiteral("mm"));
        s.settings.FirstTimer = 20;
        s.settings.vDontShow = true;
        SaveChanges();
        AppState::reset();
    }

    // Starts the program ten seconds before `wake` tomorrow by its clock and listens to the end
    // of that minute: the alarm is heard in it.
    void expectRingingAt(const QTime& wake, const QString& notice)
    {
        const QDateTime at(QDate::currentDate().addDays(1), wake);
        ASSERT_TRUE(alarm_test::startBefore(program, at));
        Monitor monitor(program.soundServer()->sink(), program.soundServer()->address());
        ASSERT_TRUE(monitor.started()) << "parec did not start";
        EXPECT_TRUE(program.waitForOutput(QStringLiteral("solvane.scroller: alert ") + notice));
        EXPECT_GE(monitor.waitForSound(int(program.now().msecsTo(at.addSecs(60)))), 0)
            << "no sound in the wake-up minute; the program said: " << program.output().toStdString();
        ASSERT_TRUE(program.quit()) << "SIGTERM did not end the program";
        EXPECT_EQ(program.exitCode(), 0);
    }

    TempProgramFolder folder;
    ProgramUnderTest program { folder };
};

}

// An emptied "sv.ini" held the 8:15 alarm: it rings at 8:15, the time the clock showed.
TEST_F(UnreadableAtStart, ADamagedRecordRingsAtTheTimeTheClockShowed)
{
    ASSERT_NO_FATAL_FAILURE(saveUser(QTime(8, 15)));
    folder.write(QStringLiteral("sv.ini"), QByteArray());
    ASSERT_NO_FATAL_FAILURE(
        expectRingingAt(QTime(8, 15), QStringLiteral("Solvane could not read all of its alarm settings")));
    EXPECT_EQ(folder.read(QStringLiteral("sv.ini.damaged")), QByteArray());
}

// Folders where the settings line and the newspaper catalogue belong: no wizard for a new user,
// and the alarm the record holds rings.
TEST_F(UnreadableAtStart, FoldersWhereTheSettingsBelongLeaveTheAlarmRinging)
{
    ASSERT_NO_FATAL_FAILURE(saveUser(QTime(6, 30)));
    for (const QString& name : { QStringLiteral("news.ini"), QStringLiteral("data-cat.txt") }) {
        ASSERT_TRUE(QFile::remove(folder.file(name)));
        ASSERT_TRUE(QDir().mkpath(folder.file(name)));
    }
    ASSERT_NO_FATAL_FAILURE(
        expectRingingAt(QTime(6, 30), QStringLiteral("Solvane cannot read or save news.ini, data-cat.txt")));
    EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral("news.ini"))).isDir());
    EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral("data-cat.txt"))).isDir());
}
