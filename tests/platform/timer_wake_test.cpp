// The wake set for a long timer comes when the timer is due (never before it, so the loop does
// not sleep again for the rest), and none is set for short waits or a stopped timer.
#include "platform/timer_wake.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

TEST(TimerWake, FollowsTheTimersPresentWait)
{
    struct Case {
        const char* what;
        int intervalMs; // -1: the timer is stopped
        bool woken;
    };
    const Case cases[] = {
        { "a stopped timer", -1, false },
        { "a second's tick", 1000, false },
        { "just under the shortest wait", TimerWake::kShortestWaitMs - 1, false },
        { "the scheduler's minute", 59995, true },
        { "ten seconds", 10000, true },
    };
    TimerWake wake;
    ASSERT_TRUE(wake.available());
    for (const Case& c : cases) {
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        // A wake left from a previous timer must go when this one is followed.
        QTimer longOne;
        longOne.start(30000);
        wake.follow(longOne);
        ASSERT_GT(wake.msUntilWake(), 0);
        if (c.intervalMs >= 0)
            timer.start(c.intervalMs);
        wake.follow(timer);
        if (!c.woken) {
            EXPECT_EQ(wake.msUntilWake(), -1) << c.what;
            continue;
        }
        const int due = timer.remainingTime();
        EXPECT_GE(wake.msUntilWake(), due) << c.what << ": the wake must not come before the timer";
        EXPECT_LE(wake.msUntilWake(), due + 2) << c.what;
    }
}

TEST(TimerWake, TheWakeIsTakenAndNothingStaysSet)
{
    // A wake left set would wake the idle program once more for nothing.
    TimerWake wake;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    bool fired = false;
    QObject::connect(&timer, &QTimer::timeout, [&] { fired = true; });
    timer.start(TimerWake::kShortestWaitMs);
    wake.follow(timer);
    ASSERT_GT(wake.msUntilWake(), 0);
    QEventLoop loop;
    QTimer::singleShot(TimerWake::kShortestWaitMs + 50, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(fired);
    EXPECT_EQ(wake.msUntilWake(), -1);
}
