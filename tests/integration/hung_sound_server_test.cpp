// The built program with a sound server that accepts its clients and never answers them: the
// start says so on the face, the alarm due in the next minute must still ring by the beep
// fallback, and a logout's SIGTERM must still quit through the quit sequence, which saves.
#include "core/app_state.h"
#include "core/ole_date.h"
#include "core/settings_store.h"
#include "integration/built_program.h"
#include "integration/hung_sound_server.h"
#include "integration/sound_monitor.h"
#include "support/temp_program_folder.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using sound_test::HungSoundServer;
using sound_test::Monitor;

namespace {

class HungSoundServerAlarm : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString why;
        ASSERT_TRUE(sound_test::privateSoundServer(&why)) << why.toStdString();
        display = qEnvironmentVariable("SOLVANE_TEST_DISPLAY");
        ASSERT_FALSE(display.isEmpty()) << "SOLVANE_TEST_DISPLAY is not set: run through scripts/test.sh";
        ASSERT_TRUE(QFile::exists(binary)) << binary.toStdString();
        ASSERT_TRUE(server.listening());
    }

    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            // Its only sound server is the test's, so nothing of the sound stack is left behind.
            program.kill();
            program.waitForFinished(10000);
        }
    }

    QString said()
    {
        output += QString::fromLocal8Bit(program.readAllStandardError());
        return output;
    }

    bool logSays(const QString& text, int timeoutMs)
    {
        return Monitor::waitFor(
            [&] {
                said();
                return QString::fromLatin1(folder.read(QStringLiteral("log.txt"))).contains(text);
            },
            timeoutMs);
    }

    const QString binary = QStringLiteral(SOLVANE_BINARY_DIR "/app/solvane");
    QString display;
    HungSoundServer server;
    TempProgramFolder folder;
    QProcess program;
    QString output;
};

TEST_F(HungSoundServerAlarm, RingsByBeepsAtTheMinuteAndStillQuitsAndSaves)
{
    folder.installSupplied();
    ASSERT_TRUE(CreateUser());
    AppState& s = AppState::instance();
    const QDateTime now = QDateTime::currentDateTime();
    QDateTime wake = now.addSecs(now.time().second() < 45 ? 60 : 120);
    wake.setTime(QTime(wake.time().hour(), wake.time().minute()));
    s.record.dailyWakeTime = OleDate::fromDateTime(wake.date(), wake.time());
    s.settings.FirstTimer = 20;
    SaveChanges();
    const QByteArray before = folder.read(QStringLiteral("news.ini"));
    ASSERT_FALSE(before.isEmpty());

    QProcessEnvironment env = builtProgramEnvironment(display);
    env.insert(QStringLiteral("PULSE_SERVER"), server.address());
    program.setProcessEnvironment(env);
    program.start(binary, {});
    ASSERT_TRUE(program.waitForStarted(10000));

    // The start-up's warm-up already reaches the hung server.
    ASSERT_TRUE(
        Monitor::waitFor([&] { return server.clients > 0 || program.state() != QProcess::Running; }, 20000))
        << "the program never reached the sound server; it said: " << said().toStdString();
    ASSERT_EQ(program.state(), QProcess::Running) << said().toStdString();
    // What the warm-up found is said on the face at once, the evening before, not only at the
    // wake-up minute.
    const QString told = QStringLiteral("does not answer, so your alarm rings with beeps");
    EXPECT_TRUE(Monitor::waitFor([&] { return said().contains(told); }, 15000))
        << "not said at the start; the program said: " << said().toStdString();
    EXPECT_LT(QDateTime::currentDateTime(), wake) << "said only at the wake-up minute";
    const qsizetype toldAtStart = said().size();

    // The wake-up minute comes: the player gets no answer and the alarm beeps instead.
    const qint64 untilWake = QDateTime::currentDateTime().msecsTo(wake);
    ASSERT_GT(untilWake, 0) << "the start took too long";
    EXPECT_TRUE(
        logSays(QStringLiteral("Sound system does not answer: beeping instead of"), int(untilWake) + 30000))
        << "no fallback at the wake-up minute; the log holds: "
        << QString::fromLatin1(folder.read(QStringLiteral("log.txt"))).toStdString()
        << "\nthe program said: " << said().toStdString();
    const QDateTime fallbackSeen = QDateTime::currentDateTime();
    EXPECT_GE(fallbackSeen, wake) << "the fallback came before the wake-up minute";
    EXPECT_TRUE(Monitor::waitFor([&] { return said().mid(toldAtStart).contains(told); }, 5000))
        << "the user was not told when the alarm rang; the program said: " << said().toStdString();

    // A logout's SIGTERM quits through the quit sequence, which saves.
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(20000)) << "SIGTERM did not end the program";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << said().toStdString();
    EXPECT_NE(folder.read(QStringLiteral("news.ini")), before) << "the quit did not save";
}

} // namespace
