/*
 * Checks which typed answers start a countdown, what the four display digits then show and when it
 * rings. The tests hand SetterTimer an answer in minutes and call tick themselves, one call for
 * each second, so no real time passes. State is read back through running, digits and
 * CountdownSeconds.
 */
#include "reminders/countdown.h"

#include <gtest/gtest.h>

namespace {

TEST(Countdown, AnswersStartOrResetIt)
{
    // Digits are tens and units of minutes, then of seconds, with one second already gone: "0.5"
    // is 30 seconds and shows 0:29. "100" is cut to 99 minutes, so it shows 98:59 just like "99".
    struct Case {
        const char* answer;
        bool runs;
        std::array<int, 4> digits; // -1 is the blank digit
    } cases[] = {
        { "100", true, { 9, 8, 5, 9 } },
        { "99", true, { 9, 8, 5, 9 } },
        { "10", true, { -1, 9, 5, 9 } },
        { "5", true, { -1, 4, 5, 9 } },
        { "1", true, { -1, 0, 5, 9 } },
        { "0.5", true, { -1, 0, 2, 9 } },
        { " 2 ", true, { -1, 1, 5, 9 } },
        { "0.1", true, { -1, 0, 0, 5 } },
        { "0.05", false, { -1, 0, 0, 0 } },
        { "-3", false, { -1, 0, 0, 0 } },
        { "abc", false, { -1, 0, 0, 0 } },
        { "", false, { -1, 0, 0, 0 } },
        { "1e3", false, { -1, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Countdown t;
        EXPECT_EQ(t.SetterTimer(QString::fromUtf8(c.answer)), c.runs);
        EXPECT_EQ(t.running(), c.runs);
        EXPECT_EQ(t.digits(), c.digits);
    }
}

TEST(Countdown, RingsOnceAtZeroAndNeverAfterAReset)
{
    Countdown t;
    EXPECT_EQ(t.CountdownSeconds(), -1);
    ASSERT_TRUE(t.SetterTimer(QStringLiteral("1")));
    int rings = 0;
    int ticks = 0;
    // The cap of 1000 ends the loop even if the countdown never stops.
    while (t.running() && ticks < 1000) {
        ++ticks;
        rings += t.tick() ? 1 : 0;
    }
    EXPECT_EQ(ticks, 59);
    EXPECT_EQ(rings, 1);
    EXPECT_EQ(t.digits(), (std::array<int, 4> { -1, 0, 0, 0 }));
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(t.tick());

    ASSERT_TRUE(t.SetterTimer(QStringLiteral("5")));
    for (int i = 0; i < 100; ++i)
        t.tick();
    // Five minutes start at 299 seconds; 100 ticks leave 199, which is 3:19.
    EXPECT_EQ(t.digits(), (std::array<int, 4> { -1, 3, 1, 9 }));
    // A second countdown replaces the first.
    ASSERT_TRUE(t.SetterTimer(QStringLiteral("2")));
    EXPECT_EQ(t.CountdownSeconds(), 119);
    t.ResetTimer();
    EXPECT_FALSE(t.running());
    EXPECT_EQ(t.CountdownSeconds(), 0);
    for (int i = 0; i < 200; ++i)
        EXPECT_FALSE(t.tick());
}

}
