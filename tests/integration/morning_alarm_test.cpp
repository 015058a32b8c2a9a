// The morning alarm end to end: the built program with a display and a sound server of its own,
// started a few seconds before the wake-up minute by its own clock. The sound must be heard on
// the sink in that minute and not before it, the space bar must silence it (snooze) and Alt+P
// stop it; a suspend of nearly a day after that is noticed when the program runs on.
#include "integration/alarm_program.h"
#include "integration/sound_monitor.h"
#include "platform/logind_mock.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

using sound_test::Monitor;

namespace {

using alarm_test::kLeadSeconds;

// The sink and its monitor hold a few tenths of a second of sound: quiet up to this close to
// the minute is quiet before it.
constexpr int kSinkLatencyMs = 250;

// What the program logs when it lets go of its sound-server stream, and when it warms the
// pipeline again.
const QString kLetGo = QStringLiteral("Sound pipeline let go while nothing is due");
const QString kWarmed = QStringLiteral("Sound pipeline warmed for what is due");

class MorningAlarm : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString missing = ProgramUnderTest::missingServices();
        ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
    }

    // Saves the settings of a user whose daily wake-up time is wake and starts the program
    // `before` seconds ahead of it by the program's clock, with its window shown and the
    // monitor of its sink listening.
    void startBefore(const QDateTime& wake, int before, const QString& systemBus = {})
    {
        ASSERT_TRUE(alarm_test::saveUserWakingAt(folder, wake));
        ProgramUnderTest::Options options;
        options.systemBus = systemBus;
        ASSERT_TRUE(alarm_test::startBefore(program, wake, options, before));
        monitor = std::make_unique<Monitor>(program.soundServer()->sink(), program.soundServer()->address());
        ASSERT_TRUE(monitor->started()) << "parec did not start";
    }

    // Listens from now to the end of the wake-up minute: quiet until the minute, then sound
    // within it; prints how far into the minute it was heard, by the program's clock.
    void expectHeardInTheWakeUpMinute(const QDateTime& wake)
    {
        ASSERT_TRUE(alarm_test::stillBefore(program, wake, kSinkLatencyMs)) << "before it was listened to";
        EXPECT_LT(monitor->waitForSound(int(program.now().msecsTo(wake) - kSinkLatencyMs)), 0)
            << "sound before the wake-up minute, at "
            << program.now().toString(Qt::ISODateWithMs).toStdString();
        const qint64 heard = monitor->waitForSound(int(program.now().msecsTo(wake.addSecs(60))));
        ASSERT_GE(heard, 0) << "no sound in the wake-up minute; " << alarm_test::report(program);
        std::cout << "sound heard " << wake.msecsTo(program.now()) << " ms into the wake-up minute"
                  << std::endl;
    }

    TempProgramFolder folder;
    ProgramUnderTest program { folder };
    // Listens on the program's own sink.
    std::unique_ptr<Monitor> monitor;
};

TEST_F(MorningAlarm, RingsOnTheMinuteSnoozesOnSpaceAndStopsOnAltP)
{
    const QDateTime wake = alarm_test::tomorrowAtSeven();
    ASSERT_NO_FATAL_FAILURE(startBefore(wake, kLeadSeconds));
    ASSERT_NO_FATAL_FAILURE(expectHeardInTheWakeUpMinute(wake));

    // Space snoozes: the sink falls silent.
    program.press({ QStringLiteral("space") });
    EXPECT_TRUE(program.waitForOutput(QStringLiteral("Snoozed. Alarm will restart later...")));
    EXPECT_TRUE(monitor->fallsQuiet(15000, 100, 500)) << "still ringing after the space bar";

    // Alt+P stops.
    program.press({ QStringLiteral("alt+p") });
    EXPECT_TRUE(program.waitForOutput(QStringLiteral("The alarm has been stopped")));
    EXPECT_TRUE(monitor->fallsQuiet(15000, 100, 500));

    // A logout's SIGTERM quits through the quit sequence, which saves.
    const QByteArray before = folder.read(QStringLiteral("news.ini"));
    ASSERT_TRUE(program.quit()) << "SIGTERM did not end the program";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const QByteArray after = folder.read(QStringLiteral("news.ini"));
    EXPECT_NE(after, before) << "the quit did not save (the use counter goes up by one)";
    EXPECT_TRUE(after.contains("#DejaSnoozed = 1"));
}

// An idle night: with nothing due in the next minute and a half the program lets go of its
// sound-server stream, and it warms the pipeline again a minute before the wake-up time, which
// rings as it does right after a start.
TEST_F(MorningAlarm, AfterTheIdleProgramLetGoOfItsSoundTheAlarmStillRingsOnTheMinute)
{
    // Started just before the minute two minutes ahead of the wake-up: the start's warm-up is let
    // go, and the tick a minute before the wake-up warms.
    const QDateTime wake = alarm_test::tomorrowAtSeven();
    ASSERT_NO_FATAL_FAILURE(startBefore(wake, 120 + kLeadSeconds));

    EXPECT_TRUE(program.waitUntil([&] { return program.log().contains(kLetGo); }, 75000))
        << program.log().toStdString();
    EXPECT_TRUE(program.waitUntil(
        [&] { return sound_test::streamsOf(program.pid(), program.soundServer()->address()) == 0; }, 15000))
        << "the idle program still holds a stream on the sound server";
    EXPECT_TRUE(program.waitUntil([&] { return program.log().contains(kWarmed); }, 75000))
        << program.log().toStdString();

    ASSERT_NO_FATAL_FAILURE(expectHeardInTheWakeUpMinute(wake));
    EXPECT_LT(program.log().indexOf(kLetGo), program.log().indexOf(kWarmed));
}

// Started less than two minutes before the wake-up time: nothing is due before the first minute
// tick, so the start's warm-up is let go as soon as it has played, and the program holds no
// stream on the sound server while it waits for that tick; the tick a minute before the wake-up
// warms it again, and the alarm rings on the minute.
TEST_F(MorningAlarm, AnAlarmDueShortlyAfterTheStartRingsOnTheMinuteOnceTheWarmUpWasLetGo)
{
    const QDateTime wake = alarm_test::tomorrowAtSeven();
    const QDateTime firstTick = wake.addSecs(-60);
    ASSERT_NO_FATAL_FAILURE(startBefore(wake, 60 + 50));

    const auto before
        = [&](const QDateTime& t) { return int(qMax<qint64>(0, program.now().msecsTo(t) - 1000)); };
    ASSERT_TRUE(program.waitUntil([&] { return program.log().contains(kLetGo); }, before(firstTick)))
        << "the warm-up was not let go before the first minute tick; " << alarm_test::report(program);
    EXPECT_TRUE(program.waitUntil(
        [&] { return sound_test::streamsOf(program.pid(), program.soundServer()->address()) == 0; },
        before(firstTick)))
        << "the program waiting for its first minute tick still holds a stream on the sound server";
    EXPECT_TRUE(program.waitUntil([&] { return program.log().contains(kWarmed); }, before(wake)))
        << "not warmed again before the wake-up; " << program.log().toStdString();

    ASSERT_NO_FATAL_FAILURE(expectHeardInTheWakeUpMinute(wake));
    EXPECT_LT(program.log().indexOf(kLetGo), program.log().indexOf(kWarmed));
}

// The alarm rang and was stopped; the computer then sleeps for 23 hours. When the program runs
// again it finds its clock a day on without any notice, and treats the gap as a wake from
// standby: it tells logind the system is in use again.
TEST_F(MorningAlarm, ASuspendOfNearlyADayAfterTheStopIsNoticedWhenTheProgramRunsOn)
{
    LogindMock logind;
    ASSERT_TRUE(logind.error().empty()) << logind.error();
    const auto backInUse = [&logind] {
        return logind.calls().filter(QStringLiteral("Back from standby for the alarm")).size();
    };
    const QDateTime wake = alarm_test::tomorrowAtSeven();
    ASSERT_NO_FATAL_FAILURE(startBefore(wake, kLeadSeconds, logind.address()));
    ASSERT_NO_FATAL_FAILURE(expectHeardInTheWakeUpMinute(wake));
    program.press({ QStringLiteral("alt+p") });
    ASSERT_TRUE(program.waitForOutput(QStringLiteral("The alarm has been stopped")));
    EXPECT_TRUE(monitor->fallsQuiet(15000, 100, 500));
    ASSERT_EQ(backInUse(), 0) << logind.calls().join(QLatin1Char('\n')).toStdString();

    ASSERT_TRUE(program.suspend(23 * 3600)) << "the program could not be frozen";
    // Noticed at the next look at the clock, which comes within a minute of the stop.
    EXPECT_TRUE(program.waitUntil([&] { return backInUse() > 0; }, 90000))
        << "logind was told of nothing; it had: " << logind.calls().join(QLatin1Char('\n')).toStdString()
        << "\nthe program logged: " << program.log().toStdString();
    EXPECT_TRUE(program.running()) << program.output().toStdString();
    ASSERT_TRUE(program.quit());
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace
