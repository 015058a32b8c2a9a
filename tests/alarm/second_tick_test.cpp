#include "alarm/second_tick.h"

#include "support/fake_clock.h"

#include <gtest/gtest.h>

namespace {

QDateTime at(int h, int m, int s, int ms)
{
    return QDateTime(QDate(2026, 1, 12), QTime(h, m, s, ms), QTimeZone("Europe/Berlin"));
}

TEST(SecondTick, WaitsUntilJustAfterTheNextFullSecond)
{
    struct Case {
        int msec;
        int wait;
    };
    const Case cases[] = {
        { 0, 1005 },
        { 3, 1002 },
        { 5, 1000 },
        { 9, 996 },
        { 300, 705 },
        { 994, 11 },
        { 999, 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msec);
        EXPECT_EQ(SecondTick::msUntilNextTick(at(7, 0, 0, c.msec)), c.wait);
    }
}

TEST(SecondTick, OneTickForEachSecondOfTheClock)
{
    FakeClock clock(at(6, 59, 58, 300));
    QList<QDateTime> ticks;
    SecondTick tick([&] { ticks.append(clock.now()); });

    tick.start();
    EXPECT_TRUE(tick.isActive());
    EXPECT_EQ(tick.interval(), 705); // not a full second from whenever it started

    // Each time the timer comes, it handles the second it is in and waits for the next one.
    struct Step {
        QDateTime when;
        int ticks;
        int wait;
    };
    const Step steps[] = {
        { at(6, 59, 59, 5), 1, 1000 },
        { at(6, 59, 59, 998), 1, 7 }, // early, still in the second just handled: only waits
        { at(7, 0, 0, 6), 2, 999 },
        { at(7, 0, 2, 40), 3, 965 }, // late, one second skipped: the next one comes on time
        { at(7, 0, 3, 5), 4, 1000 },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.when.toString(Qt::ISODateWithMs).toStdString());
        clock.set(s.when);
        tick.tick();
        EXPECT_EQ(ticks.size(), s.ticks);
        EXPECT_EQ(tick.interval(), s.wait);
        EXPECT_TRUE(tick.isActive());
    }
    tick.stop();
    EXPECT_FALSE(tick.isActive());
}

} // namespace
