// The morning alarm end to end: the built program on the test display with the private sound
// server. The wake-up time is set a minute or two ahead; the sound must be heard on the sink
// within a second of that minute, the space bar must silence it (snooze) and Alt+P stop it.
#include "core/app_state.h"
#include "core/ole_date.h"
#include "core/settings_store.h"
#include "integration/built_program.h"
#include "integration/sound_monitor.h"
#include "support/temp_program_folder.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <iostream>

using sound_test::Monitor;

namespace {

class MorningAlarm : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString why;
        ASSERT_TRUE(sound_test::privateSoundServer(&why)) << why.toStdString();
        display = qEnvironmentVariable("SOLVANE_TEST_DISPLAY");
        ASSERT_FALSE(display.isEmpty()) << "SOLVANE_TEST_DISPLAY is not set: run through scripts/test.sh";
        ASSERT_TRUE(QFile::exists(binary)) << binary.toStdString();
    }

    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(10000);
        }
    }

    QStringList xdotool(const QStringList& args)
    {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("DISPLAY"), display);
        p.setProcessEnvironment(e);
        p.start(QStringLiteral("xdotool"), args);
        p.waitForFinished(10000);
        return QString::fromLocal8Bit(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QString waitForWindow()
    {
        for (int i = 0; i < 300 && program.state() == QProcess::Running; ++i) {
            const QStringList w = xdotool(
                { QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--pid"), QString::number(program.processId()), QStringLiteral("--name"),
                    QStringLiteral("^Solvane$") });
            if (!w.isEmpty())
                return w.first();
            Monitor::waitFor([] { return false; }, 50);
        }
        return {};
    }

    // Presses keys with the window focused (there is no window manager on the test display).
    void press(const QString& window, const QString& keys)
    {
        xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), window });
        xdotool({ QStringLiteral("key"), keys });
    }

    // Saves the settings of a user whose daily wake-up time is wake and starts the program.
    void startWithWakeUpAt(const QDateTime& wake)
    {
        folder.installSupplied();
        ASSERT_TRUE(CreateUser());
        AppState& s = AppState::instance();
        s.record.dailyWakeTime = OleDate::fromDateTime(wake.date(), wake.time());
        s.settings.FirstTimer = 20;
        SaveChanges();
        ASSERT_TRUE(folder.exists(QStringLiteral("news.ini")));

        const QProcessEnvironment env = builtProgramEnvironment(display);
        program.setProcessEnvironment(env);
        program.start(binary, {});
        ASSERT_TRUE(program.waitForStarted(10000));
    }

    // How late after the wake-up minute the sound is heard on the sink (listening from two
    // seconds before it); below -1000 when nothing is heard within eight seconds.
    qint64 heardAfterWakeUp(Monitor& monitor, const QDateTime& wake)
    {
        const qint64 untilListen = QDateTime::currentDateTime().msecsTo(wake) - 2000;
        if (untilListen > 0)
            Monitor::waitFor([] { return false; }, int(untilListen));
        const QDateTime listenFrom = QDateTime::currentDateTime();
        const qint64 heardAfter = monitor.waitForSound(10000);
        if (heardAfter < 0)
            return -100000;
        return wake.msecsTo(listenFrom.addMSecs(heardAfter));
    }

    QString logLines() const { return QString::fromUtf8(folder.read(QStringLiteral("log.txt"))); }

    bool scrollerSays(const QString& text, int timeoutMs)
    {
        return Monitor::waitFor(
            [&] {
                log += QString::fromLocal8Bit(program.readAllStandardError());
                return log.contains(text);
            },
            timeoutMs);
    }

    const QString binary = QStringLiteral(SOLVANE_BINARY_DIR "/app/solvane");
    QString display;
    // The program plays to the default device, the private server's sink "solvane_test"; the
    // test holds a lock on it so that nothing else plays there meanwhile.
    const QString sinkName = QStringLiteral("solvane_test");
    TempProgramFolder folder;
    QProcess program;
    QString log;
};

TEST_F(MorningAlarm, RingsOnTheMinuteSnoozesOnSpaceAndStopsOnAltP)
{
    // Settings of a user whose wake-up time is the next minute (or the one after, so that the
    // start has time to finish).
    const QDateTime now = QDateTime::currentDateTime();
    QDateTime wake = now.addSecs(now.time().second() < 45 ? 60 : 120);
    wake.setTime(QTime(wake.time().hour(), wake.time().minute()));
    startWithWakeUpAt(wake);
    const QString window = waitForWindow();
    ASSERT_FALSE(window.isEmpty()) << "no window; the program said: "
                                   << program.readAllStandardError().toStdString();

    Monitor monitor(sinkName);
    ASSERT_TRUE(monitor.started()) << "parec did not start";
    EXPECT_LT(monitor.rmsOver(300), 100) << "sound before the wake-up minute";
    ASSERT_GT(QDateTime::currentDateTime().msecsTo(wake), 2000) << "the start took too long";
    const qint64 lateBy = heardAfterWakeUp(monitor, wake);
    ASSERT_GT(lateBy, -10000)
        << "no sound within eight seconds of the wake-up minute; the program said: "
        << QString(log + QString::fromLocal8Bit(program.readAllStandardError())).toStdString();
    std::cout << "sound heard " << lateBy << " ms into the wake-up minute\n";
    EXPECT_GT(lateBy, -200) << "rang before the wake-up minute";
    EXPECT_LT(lateBy, 1000) << "rang " << lateBy << " ms into the wake-up minute";

    // Space snoozes: the sink falls silent.
    press(window, QStringLiteral("space"));
    EXPECT_TRUE(scrollerSays(QStringLiteral("Snoozed. Alarm will restart later..."), 5000))
        << log.toStdString();
    EXPECT_TRUE(monitor.fallsQuiet(5000, 100, 500)) << "still ringing after the space bar";

    // Alt+P stops.
    press(window, QStringLiteral("alt+p"));
    EXPECT_TRUE(scrollerSays(QStringLiteral("The alarm has been stopped"), 5000)) << log.toStdString();
    EXPECT_TRUE(monitor.fallsQuiet(3000, 100, 500));

    // A logout's SIGTERM quits through the quit sequence, which saves.
    const QByteArray before = folder.read(QStringLiteral("news.ini"));
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(15000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const QByteArray after = folder.read(QStringLiteral("news.ini"));
    EXPECT_NE(after, before) << "the quit did not save (the use counter goes up by one)";
    EXPECT_TRUE(after.contains("#DejaSnoozed = 1"));
}

// An idle night: with nothing due in the next minute and a half the program lets go of its
// sound-server stream, and it warms the pipeline again a minute before the wake-up time, which
// rings as fast as right after a start.
TEST_F(MorningAlarm, AfterTheIdleProgramLetGoOfItsSoundTheAlarmStillRingsOnTheMinute)
{
    // The wake-up three minute boundaries ahead: the first tick lets go, the second warms.
    QDateTime now = QDateTime::currentDateTime();
    if (now.time().second() >= 45) {
        Monitor::waitFor([] { return false; }, int(now.msecsTo(now.addSecs(62 - now.time().second()))));
        now = QDateTime::currentDateTime();
    }
    QDateTime wake = now.addSecs(180);
    wake.setTime(QTime(wake.time().hour(), wake.time().minute()));
    startWithWakeUpAt(wake);
    ASSERT_FALSE(waitForWindow().isEmpty()) << program.readAllStandardError().toStdString();

    const QString letGo = QStringLiteral("Sound pipeline let go while nothing is due");
    const QString warmed = QStringLiteral("Sound pipeline warmed for what is due");
    EXPECT_TRUE(Monitor::waitFor([&] { return logLines().contains(letGo); }, 75000))
        << logLines().toStdString();
    EXPECT_TRUE(Monitor::waitFor([this] { return sound_test::streamsOf(program.processId()) == 0; }, 5000))
        << "the idle program still holds a stream on the sound server";
    EXPECT_TRUE(Monitor::waitFor([&] { return logLines().contains(warmed); }, 75000))
        << logLines().toStdString();

    Monitor monitor(sinkName);
    ASSERT_TRUE(monitor.started()) << "parec did not start";
    const qint64 lateBy = heardAfterWakeUp(monitor, wake);
    ASSERT_GT(lateBy, -10000) << "no sound within eight seconds of the wake-up minute; the log says: "
                              << logLines().toStdString();
    std::cout << "sound heard after the let-go " << lateBy << " ms into the wake-up minute\n";
    EXPECT_GT(lateBy, -200) << "rang before the wake-up minute";
    EXPECT_LT(lateBy, 1000) << "rang " << lateBy << " ms into the wake-up minute";
    EXPECT_LT(logLines().indexOf(letGo), logLines().indexOf(warmed));
}

}
