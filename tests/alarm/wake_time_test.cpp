/*
 * Exercises the time arithmetic behind the alarm and the state the wake-up display derives from
 * it. Table tests feed the helpers directly; the WakeTimeDisplay tests set a daily or weekly time,
 * pin the clock, call DisplayWUPTime and then read the results from the shared AppState or from
 * GetTargTime and GetDelay4MainAlarm. Within one test the calls build on each other, so moving a
 * clock.set or a DisplayWUPTime changes what the later lines see. The last test takes the same
 * path through zones with clock changes and half-hour offsets.
 */
#include "alarm_fixture.h"

namespace {

TEST(TimeHelpers, ToAMPMTable)
{
    struct Case {
        int h;
        int hour;
        const char* text;
    };
    // Hours 12 to 23 are PM; 0 reads as 12 AM and 13 as 1 PM. Values outside the day, 24 and -1,
    // keep their number and count as AM.
    const Case cases[] = { { 0, 12, "AM" }, { 1, 1, "AM" }, { 11, 11, "AM" }, { 12, 12, "PM" },
        { 13, 1, "PM" }, { 23, 11, "PM" }, { 24, 24, "AM" }, { -1, -1, "AM" } };
    for (const Case& c : cases) {
        EXPECT_EQ(ToAMPM(c.h, QStringLiteral("t")).toInt(), c.hour) << c.h;
        EXPECT_EQ(ToAMPM(c.h, QStringLiteral("i")).toString(), QLatin1String(c.text)) << c.h;
    }
    // An unknown selector gives an invalid value, not a default hour or sign.
    EXPECT_FALSE(ToAMPM(7, QStringLiteral("x")).isValid());
}

TEST(TimeHelpers, ToMilTable)
{
    struct Case {
        int h;
        int ap;
        int mil;
        int apAfter;
    };
    // ToMil normalises both values: 12 AM gives 0, 7 PM gives 19, and 19 marked PM stays 19
    // instead of becoming 31. A flag of -1 counts as AM and is written back as 0.
    const Case cases[] = { { 12, 0, 0, 0 }, { 12, 1, 12, 1 }, { 7, 1, 19, 1 }, { 19, 1, 19, 1 },
        { 7, 0, 7, 0 }, { 12, -1, 0, 0 }, { 5, -1, 5, 0 } };
    for (const Case& c : cases) {
        // ToMil writes to its second argument, so it gets a copy; the table is const and still
        // supplies the original flag for the failure text.
        int ap = c.ap;
        EXPECT_EQ(ToMil(c.h, ap), c.mil) << c.h << " " << c.ap;
        EXPECT_EQ(ap, c.apAfter);
    }
}

TEST(TimeHelpers, SmallOnes)
{
    // Weekdays run from 1 for Sunday to 7 for Saturday, so the day after 7 wraps to 1.
    EXPECT_EQ(DayPlus(7), 1);
    EXPECT_EQ(DayPlus(1), 2);
    EXPECT_EQ(AMPMstr(1), QStringLiteral("PM"));
    // Here -1 reads as PM, while ToMil above takes the same value as AM.
    EXPECT_EQ(AMPMstr(-1), QStringLiteral("PM"));
    EXPECT_EQ(AMPMstr(0), QStringLiteral("AM"));
    EXPECT_EQ(IsPM(QTime(11, 59)), 0);
    EXPECT_EQ(IsPM(QTime(12, 0)), 1);
    EXPECT_EQ(IsPM(OleDate::fromTime(QTime(19, 0))), 1);
    EXPECT_EQ(DetectTimeFormat(), 1);
    EXPECT_EQ(weekdayNumber(QDate(2026, 1, 11)), 1); // a Sunday
    EXPECT_EQ(weekdayNumber(QDate(2026, 1, 17)), 7); // a Saturday
}

TEST(TimeHelpers, MakeTimeReadsTwelveAndTwentyFourHourTexts)
{
    FakeClock clock(QDateTime(QDate(2026, 1, 12), QTime(10, 0), QTimeZone("Europe/Berlin")));
    struct Case {
        const char* h;
        const char* m;
        const char* ap;
        QTime t;
    };
    // The date comes from the clock, only the time from the texts. Blanks around the hour are
    // accepted, and an hour already in 24-hour form is not shifted again: 19 with PM stays 19:00.
    const Case cases[] = { { "7", "5", "AM", QTime(7, 5) }, { " 7 ", "05", "PM", QTime(19, 5) },
        { "12", "30", "AM", QTime(0, 30) }, { "12", "30", "PM", QTime(12, 30) },
        { "19", "00", "PM", QTime(19, 0) }, { "0", "30", "AM", QTime(0, 30) } };
    for (const Case& c : cases) {
        const QDateTime t = MakeTime(QLatin1String(c.h), QLatin1String(c.m), QLatin1String(c.ap));
        EXPECT_EQ(t.date(), QDate(2026, 1, 12)) << c.h;
        EXPECT_EQ(t.time(), c.t) << c.h << ":" << c.m << " " << c.ap;
    }
    EXPECT_FALSE(MakeTime(QStringLiteral("x"), QStringLiteral("00"), QStringLiteral("AM")).isValid());
    // An hour past the day is refused, neither clamped nor carried into tomorrow.
    EXPECT_FALSE(MakeTime(QStringLiteral("25"), QStringLiteral("00"), QStringLiteral("AM")).isValid());
}

TEST(TimeHelpers, ChangeAlarmByKeys)
{
    // The last argument picks the unit: 2 steps by hours, 4 by minutes. From 23:30, one hour up
    // wraps to 0:30, ten hours up to 9:30, and ten minutes down gives 23:20. With 0, 1 or 6 (both
    // bits) there is no new time at all.
    const double evening = OleDate::fromDateTime(QDate(2026, 1, 10), QTime(23, 30));
    const auto ctrlUp = ChangeAlarm(1, evening, 2);
    ASSERT_TRUE(ctrlUp.has_value());
    EXPECT_EQ(OleDate::time(*ctrlUp), QTime(0, 30));
    EXPECT_EQ(OleDate::time(*ChangeAlarm(-10, evening, 4)), QTime(23, 20));
    EXPECT_EQ(OleDate::time(*ChangeAlarm(10, evening, 2)), QTime(9, 30));
    EXPECT_FALSE(ChangeAlarm(1, evening, 0).has_value());
    EXPECT_FALSE(ChangeAlarm(1, evening, 1).has_value());
    EXPECT_FALSE(ChangeAlarm(1, evening, 6).has_value());
}

TEST(TimeHelpers, LocalTimesAcrossDstAndHalfHourZones)
{
    FakeClock clock(QDateTime(QDate(2026, 3, 28), QTime(12, 0), QTimeZone("Europe/Berlin")));
    // 2:30 does not exist on 29 March: the first moment after the skip.
    const QDateTime skipped = localAt(QDate(2026, 3, 29), QTime(2, 30));
    ASSERT_TRUE(skipped.isValid());
    EXPECT_EQ(skipped.time(), QTime(3, 0));
    // 2:30 happens twice on 25 October: the first one (summer time).
    const QDateTime twice = localAt(QDate(2026, 10, 25), QTime(2, 30));
    EXPECT_EQ(twice.time(), QTime(2, 30));
    // 7200 seconds is UTC+2, summer time; the second 2:30 of that night would have 3600.
    EXPECT_EQ(twice.offsetFromUtc(), 7200);
    // Minute boundaries count real minutes.
    EXPECT_EQ(minuteBoundaries(clock.local(2026, 3, 29, 1, 59, 30), clock.local(2026, 3, 29, 3, 0)), 1);
    // Both moments lie in minute 7:00, so 59 seconds backwards count as 0; below, a single second
    // backwards crosses a boundary and gives -1.
    EXPECT_EQ(minuteBoundaries(clock.local(2026, 1, 1, 7, 0, 59), clock.local(2026, 1, 1, 7, 0, 0)), 0);
    EXPECT_EQ(minuteBoundaries(clock.local(2026, 1, 1, 7, 1, 0), clock.local(2026, 1, 1, 7, 0, 59)), -1);

    // The newer fake clock must take over although the Berlin one is still in scope: the count is
    // 1 only if localAt reads 7:00 in Kolkata, 30 seconds after now.
    FakeClock india(QDateTime(QDate(2026, 1, 12), QTime(6, 59, 30), QTimeZone("Asia/Kolkata")),
        QTimeZone("Asia/Kolkata"));
    EXPECT_EQ(minuteBoundaries(india.now(), localAt(QDate(2026, 1, 12), QTime(7, 0))), 1);
}

TEST(TimeHelpers, TheSameWallTimeInAnotherZoneIsAnotherMoment)
{
    // Asked in turn, as after a change of the computer's zone and back.
    const std::pair<const char*, int> zones[]
        = { { "Asia/Kolkata", 19800 }, { "Europe/Berlin", 3600 }, { "Asia/Kolkata", 19800 } };
    // Kolkata comes round twice with Berlin between, so a result or zone remembered from an
    // earlier round would show up as a wrong offset.
    for (const auto& [id, offset] : zones) {
        const QTimeZone zone(id);
        FakeClock clock(QDateTime(QDate(2026, 1, 12), QTime(6, 0), zone), zone);
        const QDateTime at = localAt(QDate(2026, 1, 12), QTime(7, 0));
        EXPECT_EQ(at.offsetFromUtc(), offset) << id;
        EXPECT_EQ(at.time(), QTime(7, 0)) << id;
    }
}

class WakeTimeDisplay : public AlarmScenario { };

TEST_F(WakeTimeDisplay, DailyShowsTwelveHourHourAndPmSign)
{
    struct Case {
        int h, m;
        const char* heures;
        const char* minutes;
        bool pm;
    };
    // Minutes are padded to two digits, the hour is not. Midnight and noon both show 12 and differ
    // only in the PM sign.
    const Case cases[] = { { 0, 30, "12", "30", false }, { 7, 5, "7", "05", false },
        { 19, 0, "7", "00", true }, { 12, 0, "12", "00", true } };
    for (const Case& c : cases) {
        setDailyTime(c.h, c.m);
        DisplayWUPTime();
        const AppState& s = AppState::instance();
        EXPECT_EQ(s.Heures, QLatin1String(c.heures));
        EXPECT_EQ(s.Minutes, QLatin1String(c.minutes));
        EXPECT_EQ(s.wakeUpPMSign, c.pm);
        EXPECT_TRUE(s.AlarmArmed);
    }
    // Changing the record alone does not disarm the display; AlarmArmed follows at the next
    // DisplayWUPTime.
    AppState::instance().record.AlarmOn = 0;
    DisplayWUPTime();
    EXPECT_FALSE(AppState::instance().AlarmArmed);
    EXPECT_GT(ui.wakeUpRedraws, 0);
}

TEST_F(WakeTimeDisplay, ExpectedAlarmTimeIsTodayOrTomorrowToTheSecond)
{
    setDailyTime(23, 30);
    clock.set(at(2026, 1, 12, 22, 0));
    DisplayWUPTime();
    EXPECT_EQ(AppState::instance().ExpectedAlarmTime.toDateTime(), at(2026, 1, 12, 23, 30));
    // The limit is exact to the second: at 23:30:00 today still counts, at 23:30:01 the expected
    // time moves to tomorrow. GetTargTime is coarser and keeps the whole minute.
    clock.set(at(2026, 1, 12, 23, 30, 0));
    DisplayWUPTime();
    EXPECT_EQ(AppState::instance().ExpectedAlarmTime.toDateTime(), at(2026, 1, 12, 23, 30));
    clock.set(at(2026, 1, 12, 23, 30, 1));
    DisplayWUPTime();
    EXPECT_EQ(AppState::instance().ExpectedAlarmTime.toDateTime(), at(2026, 1, 13, 23, 30));
}

TEST_F(WakeTimeDisplay, WeeklyShowsTodayThenTheNextSwitchedOnDay)
{
    // 12 January 2026 is a Monday (weekday 2).
    setWeekly(2, 19, 0);
    setWeekly(3, 6, 15, false);
    setWeekly(4, 8, 45);
    clock.set(at(2026, 1, 12, 10, 0));
    DisplayWUPTime();
    // A reference, so the checks further down see what each later DisplayWUPTime stores.
    const AppState& s = AppState::instance();
    // The weekly display keeps the 24-hour figure, 19 with the PM sign, where the daily one shows
    // 7.
    EXPECT_EQ(s.Heures, QStringLiteral("19"));
    EXPECT_TRUE(s.wakeUpPMSign);
    EXPECT_EQ(s.WeekdayShown, 2);
    EXPECT_TRUE(s.AlarmArmed);

    // Monday's time gone: Tuesday is off, so Wednesday's time is shown with Wednesday.
    clock.set(at(2026, 1, 12, 19, 1));
    DisplayWUPTime();
    EXPECT_EQ(s.Heures, QStringLiteral("8"));
    EXPECT_EQ(s.Minutes, QStringLiteral("45"));
    EXPECT_EQ(s.WeekdayShown, 4);
    EXPECT_TRUE(s.AlarmArmed);
    EXPECT_EQ(s.ExpectedAlarmTime.toDateTime(), at(2026, 1, 14, 8, 45));
    EXPECT_EQ(GetTargTime(), at(2026, 1, 14, 8, 45));

    // Today's entry switched off but still ahead: shown unarmed.
    setWeekly(2, 21, 0, false);
    clock.set(at(2026, 1, 12, 20, 0));
    DisplayWUPTime();
    EXPECT_EQ(s.Heures, QStringLiteral("21"));
    EXPECT_FALSE(s.AlarmArmed);
}

TEST_F(WakeTimeDisplay, WeeklyWithEveryDayOffShowsTomorrowUnarmed)
{
    for (int d = 1; d <= 7; ++d)
        setWeekly(d, 7, 0, false);
    clock.set(at(2026, 1, 12, 8, 0));
    DisplayWUPTime();
    // Monday is 2 and its 7:00 is gone at 8:00. With no day switched on, the display falls back to
    // the next day, 3.
    EXPECT_EQ(AppState::instance().WeekdayShown, 3);
    EXPECT_FALSE(AppState::instance().AlarmArmed);
}

TEST_F(WakeTimeDisplay, GetTargTimeUsesTheTimeOfDayOfAnOldDailyTime)
{
    // The stored date lies years back; only its 7:00 may count, or the target would be in the
    // past.
    AppState::instance().record.dailyWakeTime = OleDate::fromDateTime(QDate(2020, 5, 1), QTime(7, 0));
    clock.set(at(2026, 1, 12, 6, 0));
    DisplayWUPTime();
    EXPECT_EQ(GetTargTime(), at(2026, 1, 12, 7, 0));
    clock.set(at(2026, 1, 12, 7, 0, 50)); // the same minute is not past
    EXPECT_EQ(GetTargTime(), at(2026, 1, 12, 7, 0));
    clock.set(at(2026, 1, 12, 7, 1));
    EXPECT_EQ(GetTargTime(), at(2026, 1, 13, 7, 0));
}

TEST_F(WakeTimeDisplay, GetDelayIsZeroDuringTheWholeWakeUpMinute)
{
    setDailyTime(7, 0);
    // Once is enough: the delay is worked out from the current clock at each call below.
    DisplayWUPTime();
    struct Case {
        QTime now;
        qint64 delay;
    };
    // Delays are minute boundaries, not rounded seconds: one second before 7:00 still counts 1. At
    // 7:01 the next ring is a day less a minute away, 1440 - 1 = 1439; at 23:59 it is 1 + 420 =
    // 421.
    const Case cases[] = { { QTime(6, 59, 59), 1 }, { QTime(7, 0, 0), 0 }, { QTime(7, 0, 59), 0 },
        { QTime(7, 1, 0), 1439 }, { QTime(23, 59, 0), 421 } };
    for (const Case& c : cases) {
        clock.set(QDateTime(QDate(2026, 1, 12), c.now, clock.zone()));
        EXPECT_EQ(GetDelay4MainAlarm(), c.delay) << c.now.toString().toStdString();
    }
}

TEST_F(WakeTimeDisplay, KeyboardChangeMovesTheDailyTimeAndShowsIt)
{
    setDailyTime(23, 30);
    // One hour up from 23:30 wraps past midnight to 0:30, which the display shows as 12:30 without
    // the PM sign.
    KeyChangeWakeUp(1, 2);
    EXPECT_EQ(AppState::instance().Heures, QStringLiteral("12"));
    EXPECT_EQ(AppState::instance().Minutes, QStringLiteral("30"));
    EXPECT_FALSE(AppState::instance().wakeUpPMSign);
    KeyChangeWakeUp(1, 0); // a bare arrow changes nothing
    EXPECT_EQ(OleDate::time(AppState::instance().record.dailyWakeTime), QTime(0, 30));
    AppState::instance().RefireGuard = 40;
    KeyChangeWakeUp(-10, 4);
    EXPECT_EQ(AppState::instance().Minutes, QStringLiteral("20"));
    // A key change must leave RefireGuard as it was.
    EXPECT_EQ(AppState::instance().RefireGuard, 40);
}

} // namespace

namespace {

// The expected moment is given in UTC, so a target with the right wall time but the wrong offset
// fails.
struct TargCase {
    const char* zone;
    QDateTime now; // local wall time in the zone
    QTime wake;
    QDateTime expected;
};

TEST(WakeTimeTarget, ResumeTargetAcrossDstAndHalfHourZones)
{
    const QTimeZone berlin("Europe/Berlin");
    const QTimeZone kolkata("Asia/Kolkata");
    const QTimeZone adelaide("Australia/Adelaide");
    // To work out a row, subtract the offset in force at the wake-up: 7:00 in Berlin is 5:00 UTC
    // in summer and 6:00 in winter, 6:45 in Kolkata less 5:30 is 1:15, and 7:00 in Adelaide less
    // 9:30 is 21:30 the day before.
    const TargCase cases[] = {
        // The night the clocks go forward: 7:00 is five hours of real time after 1:00.
        { "Europe/Berlin", QDateTime(QDate(2026, 3, 28), QTime(22, 0), berlin), QTime(7, 0),
            QDateTime(QDate(2026, 3, 29), QTime(5, 0), QTimeZone::utc()) },
        // The night they go back.
        { "Europe/Berlin", QDateTime(QDate(2026, 10, 24), QTime(22, 0), berlin), QTime(7, 0),
            QDateTime(QDate(2026, 10, 25), QTime(6, 0), QTimeZone::utc()) },
        // A wake-up time the clock skips: the first moment after the skip.
        { "Europe/Berlin", QDateTime(QDate(2026, 3, 28), QTime(22, 0), berlin), QTime(2, 30),
            QDateTime(QDate(2026, 3, 29), QTime(1, 0), QTimeZone::utc()) },
        { "Asia/Kolkata", QDateTime(QDate(2026, 1, 12), QTime(23, 0), kolkata), QTime(6, 45),
            QDateTime(QDate(2026, 1, 13), QTime(1, 15), QTimeZone::utc()) },
        // Half-hour zone with its own summer time (from 5 April 2026, 3:00 to 2:00).
        { "Australia/Adelaide", QDateTime(QDate(2026, 4, 4), QTime(22, 0), adelaide), QTime(7, 0),
            QDateTime(QDate(2026, 4, 4), QTime(21, 30), QTimeZone::utc()) },
    };
    for (const TargCase& c : cases) {
        // Each row gets its own folder, clock and default settings, so nothing carries over from
        // the row before. The clock must stand before DisplayWUPTime reads it.
        TempProgramFolder folder;
        FakeClock clock(c.now, QTimeZone(c.zone));
        loadDefaultSettings();
        setDailyTime(c.wake.hour(), c.wake.minute());
        DisplayWUPTime();
        const QDateTime target = GetTargTime();
        EXPECT_EQ(target.toUTC(), c.expected) << c.zone << " " << c.now.toString(Qt::ISODate).toStdString();
        // Comparing QDateTime values compares moments only, so the zone needs its own check.
        EXPECT_EQ(target.timeZone(), QTimeZone(c.zone));
    }
}

} // namespace
