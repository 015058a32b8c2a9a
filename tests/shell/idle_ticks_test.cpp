// The running program between minutes: while nothing rings it wakes once a minute, just after
// the minute of the clock, and still rings on its minute; a clock set forward or back, a resume
// in the middle of a minute and a second start's hand-off are seen at once; the one-second
// ticks come back whenever something needs them.
#include "alarm/key_latch.h"
#include "alarm/tick_demand.h"
#include "alarm/wake_time.h"
#include "core/app_state.h"
#include "core/ole_date.h"
#include "core/program_folder.h"
#include "shell/clock_face.h"
#include "shell/wiring.h"
#include "sound/sound_output.h"
#include "sound/sound_slots.h"
#include "support/fake_clock.h"
#include "support/fake_sound_services.h"
#include "support/temp_program_folder.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class SilentPlayer final : public MediaPlayer {
public:
    bool isAvailable() const override { return true; }
    void setUrl(const QString& address) override { m_url = address; }
    QString url() const override { return m_url; }
    int playState() const override { return 0; }
    void close() override { }

private:
    QString m_url;
};

const QTimeZone kZone("Europe/Berlin");

QDateTime at(int h, int m, int s, int ms = 0)
{
    return QDateTime(QDate(2026, 12, 22), QTime(h, m, s, ms), kZone);
}

class IdleTicks : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppState::instance().TestMode = true;
        folder.installSupplied();
        installSoundPlayer(&player);
        installWavPlayer(&wav);
    }
    void TearDown() override
    {
        program.reset();
        installSoundPlayer(nullptr);
        installWavPlayer(nullptr);
    }

    // An ordinary start at the clock's time with the wake-up at 07:00 every day.
    void startProgram(const QDateTime& t)
    {
        clock.set(t);
        folder.write(QStringLiteral("news.ini"), "#FirstTimer =20 #vDontShow = True\r\n");
        program = std::make_unique<RunningProgram>();
        program->start();
        QCoreApplication::processEvents();
        AppState& s = AppState::instance();
        s.record.AlarmOn = 1;
        s.settings.vRingMode = 0;
        s.record.dailyWakeTime = OleDate::fromDateTime(t.date(), QTime(7, 0));
        DisplayWUPTime();
    }

    MainWindow& window() { return program->window(); }
    AlarmClock& alarm() { return program->alarmClock(); }

    // The clock runs on to the program's next timer and the timers due then run, as the event
    // loop would run them: the scheduler's, and the ringing tick when it was running.
    void nextTick()
    {
        const bool secondsWereRunning = alarm().secondTicksRunning();
        clock.set(clock.now().addMSecs(window().Timer1.interval()));
        window().runTimer1Now();
        if (secondsWereRunning)
            alarm().secondTick();
        ++ticks;
    }
    // Ticks until the clock reaches t or an alarm rings.
    void tickUntil(const QDateTime& t)
    {
        while (clock.now() < t && AppState::instance().AlarmState == 0 && ticks < 10000)
            nextTick();
    }
    void expectFaceShows(const QTime& t)
    {
        const ClockReading r = readClock(t, AppState::instance().settings.AMPMformat);
        for (int box = 0; box < 4; ++box)
            EXPECT_EQ(window().digitShown(box), r.pictures[box]) << "box " << box;
    }

    TempProgramFolder folder;
    FakeClock clock { at(6, 0, 0), kZone };
    SilentPlayer player;
    FakeWavPlayer wav;
    FakeSoundCard card;
    std::unique_ptr<RunningProgram> program;
    int ticks = 0;
};

}

TEST_F(IdleTicks, WaitsForTheNextSecondOrTheNextMinuteOfTheClock)
{
    struct Case {
        QDateTime now;
        bool everySecond;
        int wait;
    };
    const Case cases[] = {
        { at(6, 58, 30), false, 30005 },
        { at(6, 58, 0, 5), false, 60000 },
        { at(6, 58, 0, 2), false, 60003 },
        { at(6, 59, 59, 999), false, 6 },
        { at(6, 58, 30, 300), true, 705 },
        { at(6, 58, 30, 999), true, 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODateWithMs).toStdString());
        EXPECT_EQ(MainWindow::msUntilNextTimer1Tick(c.now, c.everySecond), c.wait);
    }
}

TEST_F(IdleTicks, AnIdleClockWakesOnceAMinuteAndRingsOnItsMinute)
{
    startProgram(at(6, 57, 20, 400));
    tickUntil(at(6, 58, 0, 5));
    ASSERT_EQ(clock.now(), at(6, 58, 0, 5)) << "the start's seconds did not settle into minutes";
    EXPECT_FALSE(alarm().secondTicksRunning());
    EXPECT_FALSE(alarm().stayAliveRunning());
    expectFaceShows(QTime(6, 58));

    ticks = 0;
    tickUntil(at(7, 5, 0));
    ASSERT_EQ(AppState::instance().AlarmState, 1) << "the alarm did not ring";
    EXPECT_EQ(clock.now(), at(7, 0, 0, 5));
    EXPECT_EQ(ticks, 2) << "06:59 and 07:00, nothing in between";
    expectFaceShows(QTime(7, 0));

    // While it rings the ticks come each second, and the space bar snoozes.
    EXPECT_TRUE(alarm().secondTicksRunning());
    nextTick();
    EXPECT_EQ(clock.now(), at(7, 0, 1, 5));
    SpaceKeyLatch::press();
    nextTick();
    EXPECT_EQ(AppState::instance().AlarmState, 2);
    EXPECT_TRUE(alarm().secondTicksRunning());
    EXPECT_TRUE(alarm().stayAliveRunning());
    EXPECT_EQ(window().Timer1.interval(), 1000);

    // Stopped, it sleeps until the next minute again.
    alarm().actions().StopperAlarme();
    EXPECT_FALSE(alarm().secondTicksRunning());
    EXPECT_EQ(window().Timer1.interval(), MainWindow::msUntilNextTimer1Tick(clock.now(), false));
}

TEST_F(IdleTicks, ASpacePressWhileNothingRingsDoesNotSnoozeTheNextAlarm)
{
    startProgram(at(6, 58, 40));
    tickUntil(at(6, 59, 0, 5));
    ASSERT_EQ(AppState::instance().AlarmState, 0);
    ASSERT_FALSE(alarm().secondTicksRunning());
    SpaceKeyLatch::press();
    tickUntil(at(7, 5, 0));
    ASSERT_EQ(AppState::instance().AlarmState, 1);
    nextTick();
    nextTick();
    EXPECT_EQ(AppState::instance().AlarmState, 1) << "an old press snoozed the alarm";
}

TEST_F(IdleTicks, AClockSetForwardWhileIdleIsSeenAtOnce)
{
    startProgram(at(6, 55, 10));
    tickUntil(at(6, 58, 0, 5));
    ASSERT_FALSE(alarm().secondTicksRunning());

    // Set past the start of the wake-up minute: its alarm rings now, not a minute later.
    clock.set(at(7, 0, 40));
    alarm().clockJumped();
    EXPECT_EQ(AppState::instance().AlarmState, 1);
    expectFaceShows(QTime(7, 0));
}

TEST_F(IdleTicks, AClockSetBackWhileIdleShowsItsMinuteAndTicksOnTheNewMinutes)
{
    startProgram(at(6, 20, 10));
    tickUntil(at(6, 31, 0, 5));
    expectFaceShows(QTime(6, 31));

    clock.set(at(6, 25, 50));
    alarm().clockJumped();
    expectFaceShows(QTime(6, 25));
    EXPECT_EQ(window().Timer1.interval(), 10005);
    nextTick();
    EXPECT_EQ(clock.now(), at(6, 26, 0, 5));
    expectFaceShows(QTime(6, 26));
}

TEST_F(IdleTicks, AResumeInTheMiddleOfAMinuteIsSeenAtOnce)
{
    startProgram(at(6, 45, 10));
    tickUntil(at(6, 50, 0, 5));
    ASSERT_EQ(window().Timer1.interval(), 60000);

    // The computer slept; its timers did not count the sleep.
    clock.set(at(6, 55, 30, 250));
    emit alarm().power().resumed();
    expectFaceShows(QTime(6, 55));
    EXPECT_EQ(window().Timer1.interval(), 29755) << "the next minute must not wait for the old timer";

    clock.set(at(7, 0, 30, 250));
    emit alarm().power().resumed();
    EXPECT_EQ(AppState::instance().AlarmState, 1) << "the alarm of the minute slept through did not ring";
    EXPECT_TRUE(alarm().secondTicksRunning());
}

TEST_F(IdleTicks, AHolderOfTheSecondsGetsThemUntilItLetsGo)
{
    startProgram(at(6, 20, 10));
    tickUntil(at(6, 21, 0, 5));
    ASSERT_FALSE(alarm().secondTicksRunning());
    clock.set(at(6, 21, 12, 300));
    alarm().tickDemand().hold(QStringLiteral("test"), true);
    EXPECT_TRUE(alarm().secondTicksRunning());
    EXPECT_EQ(window().Timer1.interval(), 705);
    nextTick();
    nextTick();
    EXPECT_EQ(clock.now(), at(6, 21, 14, 5));
    alarm().tickDemand().hold(QStringLiteral("test"), false);
    EXPECT_FALSE(alarm().secondTicksRunning());
    EXPECT_EQ(window().Timer1.interval(), 46000);
}

TEST_F(IdleTicks, ASecondStartsHandOffIsTakenWithoutAnyTick)
{
    startProgram(at(6, 20, 10));
    tickUntil(at(6, 21, 0, 5));
    ASSERT_TRUE(alarm().showRequest().watching());
    EXPECT_FALSE(alarm().showRequest().polling());
    window().hide();
    folder.write(QStringLiteral("show.txt"), "show\r\n");
    const QString file = ProgramFolder::file(QStringLiteral("show.txt"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(file); }, 5000));
    EXPECT_TRUE(window().isVisible());
}

TEST_F(IdleTicks, TheTwoMinuteChoresKeepTheirPlaceAndWakeOnlyWhenThereIsSomethingToClear)
{
    using namespace std::chrono_literals;
    startProgram(at(6, 20, 10));
    AppState& s = AppState::instance();
    PhaseKeepingTimer& chores = alarm().timer2Minutes();
    const auto base = PhaseKeepingTimer::Clock::now();
    std::chrono::milliseconds elapsed { 0 };
    chores.setClockForTest([&] { return base + elapsed; });
    chores.start();
    ASSERT_FALSE(s.AlarmStopped);
    ASSERT_TRUE(s.JustFired.isEmpty());
    chores.beforeSleep();
    EXPECT_FALSE(chores.isArmed()) << "nothing to clear: the idle program does not wake for it";

    // What a timer every 60 s from the start gives.
    bool phase = s.JustFiredPhase;
    bool stopped = false;
    QStringList fired;
    const auto referenceTick = [&] {
        stopped = false;
        phase = !phase;
        if (phase)
            fired.clear();
    };
    const auto expectReference = [&] {
        EXPECT_EQ(s.JustFiredPhase, phase);
        EXPECT_EQ(s.AlarmStopped, stopped);
        EXPECT_EQ(s.JustFired, fired);
    };

    // 90 s on, an alarm is stopped and a reminder fires: the tick at 60 s comes first.
    elapsed = 90s;
    referenceTick();
    QMetaObject::invokeMethod(
        &window(),
        [&] {
            s.AlarmStopped = stopped = true;
            s.JustFired.append(QStringLiteral("A reminder"));
            fired.append(QStringLiteral("A reminder"));
        },
        Qt::QueuedConnection);
    QCoreApplication::processEvents();
    expectReference();
    chores.beforeSleep();
    ASSERT_TRUE(chores.isArmed());
    EXPECT_EQ(chores.nextTick() - base, 120s);

    // Its ticks at 120 and 180 s clear the stop and, on the second of two, the fired list.
    for (const auto t : { 120s, 180s }) {
        SCOPED_TRACE(t.count());
        ASSERT_EQ(chores.nextTick() - base, t);
        elapsed = t;
        referenceTick();
        chores.runDueTicks();
        chores.beforeSleep();
        expectReference();
        EXPECT_EQ(chores.isArmed(), !fired.isEmpty());
    }
    EXPECT_FALSE(chores.isArmed());
}
