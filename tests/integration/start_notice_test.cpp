// A start that finds a damaged settings file tells the user with a notice; the built program
// must ring at the wake-up minute while that notice waits for its OK, and a logout's SIGTERM
// during it must still quit and save. A start that cannot read some of its files says so and
// rings with what it could read.
#include "core/app_state.h"
#include "core/ole_date.h"
#include "core/settings_store.h"
#include "integration/built_program.h"
#include "integration/sound_monitor.h"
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

    // A new user's settings in the program folder, with the alarm at the next whole minute that
    // leaves the start a few seconds; returns that minute.
    QDateTime newUserWakingNextMinute()
    {
        folder.installSupplied();
        CreateUser();
        const QDateTime now = QDateTime::currentDateTime();
        QDateTime wake = now.addSecs(now.time().second() < 45 ? 60 : 120);
        wake.setTime(QTime(wake.time().hour(), wake.time().minute()));
        AppState::instance().record.dailyWakeTime = OleDate::fromDateTime(wake.date(), wake.time());
        return wake;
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
    const QDateTime wake = newUserWakingNextMinute();
    AppState& s = AppState::instance();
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

// Folders where the settings line and the newspaper catalogue belong: no wizard for a new user,
// the face line says what is wrong, and the alarm rings at the wake-up minute the record holds.
TEST_F(StartNotice, TheAlarmRingsWithWhatCouldBeReadWhenFoldersHaveTheSettingsNames)
{
    const QDateTime wake = newUserWakingNextMinute();
    SaveChanges();
    for (const QString& name : { QStringLiteral("news.ini"), QStringLiteral("data-cat.txt") }) {
        ASSERT_TRUE(QFile::remove(folder.file(name)));
        ASSERT_TRUE(QDir().mkpath(folder.file(name)));
    }

    program.setProcessEnvironment(builtProgramEnvironment(display));
    program.start(kBinary, {});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(Monitor::waitFor([&] { return !windows().isEmpty(); }, 15000))
        << "no window; the program said: " << program.readAllStandardError().toStdString();
    EXPECT_TRUE(said(QStringLiteral("alert Solvane cannot read or save news.ini, data-cat.txt"), 15000))
        << log.toStdString();

    const qint64 untilWake = QDateTime::currentDateTime().msecsTo(wake);
    ASSERT_GT(untilWake, 0) << "the start took too long";
    EXPECT_TRUE(said(QStringLiteral("music "), int(untilWake) + 8000))
        << "the alarm did not start; the program said: " << log.toStdString();

    program.terminate();
    ASSERT_TRUE(program.waitForFinished(15000)) << "SIGTERM did not end the program";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral("news.ini"))).isDir());
    EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral("data-cat.txt"))).isDir());
}
