#include "shell/phase_keeping_timer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Records how many ticks had run when each event reached it.
class EventProbe final : public QObject {
public:
    std::function<void()> onEvent;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        if (onEvent)
            onEvent();
        return true;
    }
};

// A minute timer whose ticks clear a flag and flip a phase, on a monotonic clock the test moves.
class PhaseKeeping : public ::testing::Test {
protected:
    PhaseKeeping()
    {
        timer.setClockForTest([this] { return base + elapsed; });
    }

    // An event, as input or a timer would bring one, that looks at the ticks and may set the flag.
    void deliverEventAt(std::chrono::milliseconds t, bool setsFlag = false)
    {
        elapsed = t;
        probe.onEvent = [this, setsFlag] {
            seen.append(ticks);
            if (setsFlag)
                flag = true;
        };
        QEvent e(QEvent::User);
        QCoreApplication::sendEvent(&probe, &e);
    }
    // The system timer comes at its time.
    void timerComesAt(std::chrono::milliseconds t)
    {
        ASSERT_TRUE(timer.isArmed());
        ASSERT_EQ(timer.nextTick() - base, t);
        elapsed = t;
        timer.runDueTicks();
        timer.beforeSleep();
    }
    std::chrono::milliseconds untilNextTick() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(timer.nextTick() - (base + elapsed));
    }

    PhaseKeepingTimer::Clock::time_point base = PhaseKeepingTimer::Clock::now();
    std::chrono::milliseconds elapsed { 0 };
    int ticks = 0;
    bool phase = false;
    bool flag = false;
    QList<int> seen;
    EventProbe probe;
    PhaseKeepingTimer timer {
        1min,
        [this] {
            ++ticks;
            phase = !phase;
            flag = false;
        },
        [this] { return !flag; },
    };
};

}

TEST_F(PhaseKeeping, SleepsWhileATickWouldOnlyFlipThePhaseAndCatchesUpBeforeTheNextEvent)
{
    timer.start();
    EXPECT_FALSE(timer.isArmed()) << "nothing to clear: no wake-up for the next tick";

    // Each event sees the ticks a repeating timer started at 0 would have given by then.
    struct Step {
        std::chrono::milliseconds at;
        int ticksSeen;
    };
    const Step steps[] = { { 30s, 0 }, { 59999ms, 0 }, { 60s, 1 }, { 150s, 2 }, { 601s, 10 } };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at.count());
        deliverEventAt(s.at);
        timer.beforeSleep();
        EXPECT_EQ(seen.last(), s.ticksSeen);
        EXPECT_FALSE(timer.isArmed());
        EXPECT_EQ(phase, s.ticksSeen % 2 == 1) << "the phase is that of the ticks in their row";
    }
}

TEST_F(PhaseKeeping, WaitsForItsNextTickOnceThereIsSomethingToClear)
{
    timer.start();
    deliverEventAt(150s, true); // the ticks at 60 and 120 s ran before it
    EXPECT_EQ(seen.last(), 2);
    timer.beforeSleep();
    ASSERT_TRUE(timer.isArmed());
    EXPECT_EQ(untilNextTick(), 30s) << "the tick keeps its place: 180 s from the start";

    // A later event changes nothing of the wait.
    deliverEventAt(170s);
    timer.beforeSleep();
    EXPECT_EQ(untilNextTick(), 10s);

    timerComesAt(180s);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(flag);
    EXPECT_FALSE(timer.isArmed()) << "cleared: back to sleep";
    EXPECT_TRUE(phase);
}

TEST_F(PhaseKeeping, ATickLateForABusyLoopRunsOnceAndTheNextKeepsItsPlace)
{
    timer.start();
    flag = true;
    timer.beforeSleep();
    ASSERT_TRUE(timer.isArmed());
    // The loop was busy past the tick: the first event after it runs the tick first.
    deliverEventAt(61500ms, true);
    EXPECT_EQ(seen.last(), 1);
    timer.beforeSleep();
    EXPECT_EQ(untilNextTick(), 58500ms);
    timerComesAt(120s);
    EXPECT_EQ(ticks, 2);
}

TEST_F(PhaseKeeping, StoppedItNeitherTicksNorWakes)
{
    timer.start();
    flag = true;
    timer.beforeSleep();
    timer.stop();
    EXPECT_FALSE(timer.isActive());
    EXPECT_FALSE(timer.isArmed());
    deliverEventAt(10min);
    timer.beforeSleep();
    EXPECT_EQ(ticks, 0);
    EXPECT_FALSE(timer.isArmed());
}

TEST_F(PhaseKeeping, TheEventLoopArmsItOnlyWhenATickHasSomethingToClear)
{
    timer.start();
    for (const bool something : { true, false, true }) {
        SCOPED_TRACE(something);
        flag = something;
        // A real loop that sleeps once before a short timer ends it.
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_EQ(timer.isArmed(), something);
    }
}
