#include "alarm/refire_guard.h"
#include "core/app_state.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

class RefireGuardRule : public ::testing::Test {
protected:
    RefireGuardRule() { AppState::reset(); }

    QDateTime at(int y, int mo, int d, int h, int mi) const { return clock.local(y, mo, d, h, mi); }
    // The minutes from..to the scheduler handles, a tick at each.
    static QList<QDateTime> everyMinute(const QDateTime& from, const QDateTime& to)
    {
        QList<QDateTime> out;
        for (QDateTime t = from; t <= to; t = t.addSecs(60))
            out.append(t);
        return out;
    }

    FakeClock clock { QDateTime(QDate(2026, 1, 12), QTime(7, 0), QTimeZone("Europe/Berlin")) };
};

TEST_F(RefireGuardRule, HoldsBackOnlyTheWakeUpThatRangAndAgesInWallClockTime)
{
    struct Case {
        const char* name;
        QDateTime rang; // the wake-up that rang, in its minute
        int minutes; // 65 after a firing, 60 after one stopped while it ran
        QList<QDateTime> handled; // the minutes the scheduler handles after it, in order
        QDateTime due; // the wake-up due at the last of them
        bool holds;
        int minutesLeft;
    };
    const QDateTime seven = at(2026, 1, 12, 7, 0);
    const QDateTime nextSeven = at(2026, 1, 13, 7, 0);
    // Stopped at 7:00:20, the lid closed N minutes after the alarm, woken by the resume timer
    // at 6:58 the next morning.
    const auto suspendedAfter = [&](int n) {
        return everyMinute(seven.addSecs(60), seven.addSecs(60 * n))
            + everyMinute(nextSeven.addSecs(-120), nextSeven);
    };
    // 2:30 summer time, and 2:30 again an hour later.
    const QDateTime autumnFirst
        = QDateTime(QDate(2026, 10, 25), QTime(0, 30), Qt::UTC).toTimeZone(clock.zone());
    const QDateTime autumnSecond = autumnFirst.addSecs(3600);
    ASSERT_EQ(autumnFirst.time(), QTime(2, 30));
    ASSERT_EQ(autumnSecond.time(), QTime(2, 30));
    const Case cases[] = {
        { "the same wake-up inside its minute", seven, 65, {}, seven, true, 65 },
        { "the same wake-up, the clock set back over it", seven, 65,
            { seven.addSecs(60), seven.addSecs(-60), seven }, seven, true, 63 },
        { "the same wake-up, the hour autumn repeats", autumnFirst, 65,
            everyMinute(autumnFirst.addSecs(60), autumnSecond), autumnSecond, true, 6 },
        { "the same wake-up, stopped while the sequence ran, an hour on", seven, 60,
            everyMinute(seven.addSecs(60), seven.addSecs(3600)), seven, false, 0 },
        { "stop, then suspend after 1 minute", seven, 65, suspendedAfter(1), nextSeven, false, -10 },
        { "stop, then suspend after 10 minutes", seven, 65, suspendedAfter(10), nextSeven, false, -10 },
        { "stop, then suspend after 30 minutes", seven, 65, suspendedAfter(30), nextSeven, false, -10 },
        { "stop, then suspend after 59 minutes", seven, 65, suspendedAfter(59), nextSeven, false, -10 },
        { "stop, then suspend after 70 minutes", seven, 65, suspendedAfter(70), nextSeven, false, -10 },
        { "a suspend of 20 minutes ages it by 20", seven, 65, { seven.addSecs(60), seven.addSecs(21 * 60) },
            seven, true, 44 },
        { "another scheduled time inside the hour", at(2026, 1, 12, 23, 30), 65,
            everyMinute(at(2026, 1, 12, 23, 31), at(2026, 1, 13, 0, 15)), at(2026, 1, 13, 0, 15), false, 20 },
        { "the wake-up time moved on a minute after a stop", seven, 65, { seven.addSecs(60) },
            seven.addSecs(60), false, 64 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppState::reset();
        AppState& s = AppState::instance();
        RefireGuard::countDown(s, c.rang); // the wake-up minute itself, handled before it rings
        RefireGuard::aimAt(s, c.rang);
        RefireGuard::raise(s, c.minutes);
        for (const QDateTime& t : c.handled)
            RefireGuard::countDown(s, t);
        EXPECT_EQ(RefireGuard::holds(s, c.due), c.holds);
        EXPECT_EQ(s.RefireGuard, c.minutesLeft);
    }
}

} // namespace
