// A start that finds a damaged settings file tells the user with a notice; the built program
// must ring at the wake-up minute while that notice waits for its OK, and a logout's SIGTERM
// during it must still quit and save. A start that cannot read some of its stored files says so
// on the face line and rings with what it could read.
#include "core/app_state.h"
#include "core/ole_date.h"
#include "core/settings_store.h"
#include "integration/built_program.h"
#include "integration/sound_monitor.h"
#include "support/program_under_test.h"
#include "support/temp_program_folder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using sound_test::Monitor;

namespace {

const QString kBinary = QStringLiteral(SOLVANE_BINARY_DIR "/app/solvane");

class StartNotice : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString why;
        ASSERT_TRUE(sound_test::privateSoundServer(&why)) << why.toStdString();
        display = qEnvironmentVariable("SOLVANE_TEST_DISPLAY");
        ASSERT_FALSE(display.isEmpty()) << "SOLVANE_TEST_DISPLAY is not set: run through scripts/test.sh";
        ASSERT_TRUE(QFile::exists(kBinary)) << kBinary.toStdString();
    }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(10000);
        }
    }

    // The program's visible windows titled "Solvane" (the main window and its notices).
    QStringList windows()
    {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("DISPLAY"), display);
        p.setProcessEnvironment(e);
        p.start(QStringLiteral("xdotool"),
            { QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                QStringLiteral("--pid"), QString::number(program.processId()), QStringLiteral("--name"),
                QStringLiteral("^Solvane$") });
        p.waitForFinished(10000);
        return QString::fromLocal8Bit(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    bool said(const QString& text, int timeoutMs)
    {
        return Monitor::waitFor(
            [&] {
                log += QString::fromLocal8Bit(program.readAllStandardError());
                return log.contains(text);
            },
            timeoutMs);
    }

    QString display;
    TempProgramFolder folder;
    QProcess program;
    QString log;
};

}

TEST_F(StartNotice, TheAlarmRingsWhileTheResetNoticeWaitsAndSigtermStillQuits)
{
    folder.installSupplied();
    ASSERT_TRUE(CreateUser());
    AppState& s = AppState::instance();
    const QDateTime now = QDateTime::currentDateTime();
    QDateTime wake = now.addSecs(now.time().second() < 45 ? 60 : 120);
    wake.setTime(QTime(wake.time().hour(), wake.time().minute()));
    s.record.dailyWakeTime = OleDate::fromDateTime(wake.date(), wake.time());
    s.settings.FirstTimer = 20;
    s.settings.vDontShow = true;
    SaveChanges();
    // An emptied weekly schedule: the start resets it and says so.
    folder.write(QStringLiteral("weekly.ini"), QByteArray());

    const QProcessEnvironment env = builtProgramEnvironment(display);
    program.setProcessEnvironment(env);
    program.start(kBinary, {});
    ASSERT_TRUE(program.waitForStarted(10000));

    // The main window and the notice.
    ASSERT_TRUE(Monitor::waitFor([&] { return windows().size() >= 2; }, 15000))
        << "no notice; the program said: " << program.readAllStandardError().toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("is not connected"))) << log.toStdString();

    // The wake-up minute comes with the notice still open: the alarm starts its sound.
    const qint64 untilWake = QDateTime::currentDateTime().msecsTo(wake);
    ASSERT_GT(untilWake, 0) << "the start took too long";
    EXPECT_TRUE(said(QStringLiteral("music "), int(untilWake) + 8000))
        << "the alarm did not start while the notice waited; the program said: " << log.toStdString();
    EXPECT_GE(windows().size(), 2) << "the notice went away by itself";

    const QByteArray before = folder.read(QStringLiteral("news.ini"));
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(15000)) << "SIGTERM during the notice did not end the program";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_NE(folder.read(QStringLiteral("news.ini")), before) << "the quit did not save";
    log += QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_FALSE(log.contains(QStringLiteral("is not connected"))) << log.toStdString();
}

namespace {

// The built program started ten seconds before its wake-up minute by its own clock, with some of
// its stored files unreadable; the alarm must be heard on the private sink in that minute.
class UnreadableAtStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString why;
        ASSERT_TRUE(sound_test::privateSoundServer(&why)) << why.toStdString();
        const QString missing = ProgramUnderTest::missingServices();
        ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
    }

    // A user's settings with the daily alarm at `wake`, as the clock showed it at the last save.
    void saveUser(const QTime& wake)
    {
        folder.installSupplied();
        ASSERT_TRUE(CreateUser());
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
        Monitor monitor(QStringLiteral("solvane_test"));
        ASSERT_TRUE(monitor.started()) << "parec did not start";
        ProgramUnderTest::Options options;
        options.startAt = at.addSecs(-10);
        ASSERT_TRUE(program.start(options)) << program.error().toStdString();
        ASSERT_FALSE(program.waitForWindow().isEmpty())
            << "no window; the program said: " << program.output().toStdString();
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
