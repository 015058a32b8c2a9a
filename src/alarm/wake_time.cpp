#include "alarm/wake_time.h"

#include "alarm/refire_guard.h"
#include "core/app_state.h"
#include "core/number_text.h"
#include "core/ole_date.h"
#include "core/trap.h"
#include "core/ui_port.h"
#include "platform/clock.h"

#include <QLocale>
#include <QTimeZone>

#include <array>

namespace {

qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

bool weekdayOn(const AppState& s, int wd)
{
    return s.record.weekdayEnabled[wd] != 0;
}

// Today's weekly entry is behind us once its minute is over; within its minute it still lies
// ahead (a start at 7:00:20 rings the 7:00 alarm) unless it has just rung.
bool weeklyEntryPassed(const AppState& s, const QTime& entry, const QDateTime& now)
{
    const int nowMinute = now.time().hour() * 60 + now.time().minute();
    const int entryMinute = entry.hour() * 60 + entry.minute();
    return nowMinute > entryMinute || (nowMinute == entryMinute && RefireGuard::holds(s, now));
}

// The time of day that hour and minute texts with "AM" or "PM" mean; an hour above 12 reads as
// a 24-hour hour.
std::optional<QTime> meantTime(const QString& h, const QString& m, const QString& ap)
{
    bool ok = false;
    int hour = NumberText::trimBlanks(h).toInt(&ok);
    if (!ok)
        return std::nullopt;
    const qint64 minute = NumberText::wholeNumber(m);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return std::nullopt;
    if (ap == QLatin1String("PM") && hour < 12)
        hour += 12;
    else if (ap == QLatin1String("AM") && hour == 12)
        hour = 0;
    return QTime(hour, int(minute));
}

// The weekly entry to show at now: today's while it lies ahead, else the next switched-on
// weekday's (tomorrow's, unarmed, when every day is off).
struct WeeklyEntry {
    int weekday = 1;
    int dayOffset = 0;
    bool armed = false;
};

WeeklyEntry weeklyEntryToShow(const AppState& s, const QDateTime& now)
{
    const int d = weekdayNumber(now.date());
    WeeklyEntry entry { d, 0, weekdayOn(s, d) };
    if (!weeklyEntryPassed(s, OleDate::time(s.record.weeklyTimes[d]), now))
        return entry;
    entry = { DayPlus(d), 1, false };
    for (int k = 1; k <= 7; ++k) {
        const int wd = (d - 1 + k) % 7 + 1;
        if (weekdayOn(s, wd))
            return { wd, k, true };
    }
    return entry;
}

// The wake-up time of day on the main window, as DisplayWUPTime computed it.
std::optional<QTime> shownTimeOfDay(const AppState& s)
{
    if (!s.ShownWakeTime.isValid())
        return std::nullopt;
    return s.ShownWakeTime;
}

} // namespace

int weekdayNumber(const QDate& date)
{
    return date.dayOfWeek() % 7 + 1;
}

namespace {

QDateTime computeLocalAt(const QDate& date, const QTime& time, const QTimeZone& zone)
{
    QDateTime t(date, time, zone);
    if (!t.isValid()) {
        // Inside a skipped hour: the first moment after the skip.
        const auto transition = zone.nextTransition(date.startOfDay(zone).addSecs(-1));
        const QDateTime after = transition.atUtc.toTimeZone(zone);
        if (after.isValid() && after.date() == date)
            return after;
        return QDateTime(date, time.addSecs(3600), zone);
    }
    // A repeated hour: prefer the first of the two moments with this local time.
    const int shift = t.addSecs(-7200).offsetFromUtc() - t.offsetFromUtc();
    if (shift > 0) {
        const QDateTime earlier = t.addSecs(-shift);
        if (earlier.date() == date && earlier.time() == time)
            return earlier;
    }
    return t;
}

// The second moment at which the clock shows t's date and time, when a change back (autumn)
// repeats it; invalid otherwise.
QDateTime repeatedLater(const QDateTime& t)
{
    const int shift = t.offsetFromUtc() - t.addSecs(7200).offsetFromUtc();
    if (shift <= 0)
        return {};
    const QDateTime later = t.addSecs(shift);
    return later.date() == t.date() && later.time() == t.time() ? later : QDateTime();
}

} // namespace

QDateTime localAt(const QDate& date, const QTime& time)
{
    // The scheduler asks for today's and tomorrow's moment of the wake-up time every minute,
    // and working a local time out in a zone takes several looks at its rules: the last two
    // answers are kept.
    struct Answer {
        QDate date;
        QTime time;
        QTimeZone zone;
        QDateTime at;
    };
    static std::array<Answer, 2> kept;
    static size_t nextSlot = 0;
    const QTimeZone zone = Clock::instance().zone();
    for (const Answer& a : kept) {
        if (a.at.isValid() && a.date == date && a.time == time && a.zone == zone)
            return a.at;
    }
    const QDateTime at = computeLocalAt(date, time, zone);
    kept[nextSlot] = Answer { date, time, zone, at };
    nextSlot = (nextSlot + 1) % kept.size();
    return at;
}

qint64 minuteBoundaries(const QDateTime& from, const QDateTime& to)
{
    return floorDiv(to.toSecsSinceEpoch(), 60) - floorDiv(from.toSecsSinceEpoch(), 60);
}

qint64 wholeSecondsBetween(const QDateTime& a, const QDateTime& b)
{
    return floorDiv(b.toMSecsSinceEpoch(), 1000) - floorDiv(a.toMSecsSinceEpoch(), 1000);
}

QDateTime nowWholeSeconds()
{
    const QDateTime now = Clock::instance().now();
    return now.addMSecs(-(now.time().msec()));
}

QVariant ToAMPM(int h, const QString& mode)
{
    int hour = h;
    QString text = QStringLiteral("AM");
    if (h == 0) {
        hour = 12;
    } else if (h == 12) {
        text = QStringLiteral("PM");
    } else if (h >= 13 && h <= 23) {
        hour = h - 12;
        text = QStringLiteral("PM");
    }
    if (mode == QLatin1String("t"))
        return hour;
    if (mode == QLatin1String("i"))
        return text;
    return {};
}

int ToMil(int h, int& ap)
{
    if (ap == -1)
        ap = 0;
    if (ap == 1)
        return h < 12 ? h + 12 : h;
    return h == 12 ? 0 : h;
}

QDateTime MakeTime(const QString& h, const QString& m, const QString& ap)
{
    const auto t = meantTime(h, m, ap);
    if (!t)
        return {};
    return localAt(Clock::instance().today(), *t);
}

int DayPlus(int vd)
{
    const int next = vd + 1;
    return next == 8 ? 1 : next;
}

int IsPM(const QTime& time)
{
    return time.hour() > 11 ? 1 : 0;
}

int IsPM(double oleDate)
{
    return IsPM(OleDate::time(oleDate));
}

QString AMPMstr(int ap)
{
    return (ap == 1 || ap == -1) ? QStringLiteral("PM") : QStringLiteral("AM");
}

int DetectTimeFormat()
{
    return 1;
}

bool IsPassed(int h, int m, int ap)
{
    if (AppState::instance().settings.AMPMformat == 1)
        h = ToMil(h, ap);
    const QTime now = Clock::instance().now().time();
    return now.hour() > h || (now.hour() == h && now.minute() >= m);
}

std::optional<double> ChangeAlarm(int increment, double fromtime, int ShiftCode)
{
    const QDateTime from(OleDate::date(fromtime), OleDate::time(fromtime), Qt::UTC);
    QDateTime to;
    if (ShiftCode == 2)
        to = from.addSecs(qint64(increment) * 3600);
    else if (ShiftCode == 4)
        to = from.addSecs(qint64(increment) * 60);
    else
        return std::nullopt;
    return OleDate::fromDateTime(to.date(), to.time());
}

void DisplayWUPTime()
{
    trapped(QStringLiteral("DisplaysWUPTime"), [](int& line) {
        AppState& s = AppState::instance();
        const QDateTime now = Clock::instance().now();
        const QDate today = now.date();
        const bool weekly = settingNumber(s.settings.vRingMode) != 0;

        line = 1;
        if (weekly) {
            line = 4;
            const WeeklyEntry entry = weeklyEntryToShow(s, now);
            line = 5;
            const QTime t = OleDate::time(s.record.weeklyTimes[entry.weekday]);
            s.WeekdayShown = entry.weekday;
            s.AlarmArmed = entry.armed;
            line = 6;
            s.Heures = QString::number(t.hour());
            s.Minutes = twoDigits(t.minute());
            line = 7;
            s.wakeUpPMSign = IsPM(t) == 1;
            line = 8;
            s.ShownWakeTime = QTime(t.hour(), t.minute());
            s.ShownWakeDate = localAt(today.addDays(entry.dayOffset), s.ShownWakeTime);
        } else {
            const QTime t = OleDate::time(s.record.dailyWakeTime);
            line = 11;
            s.Heures = ToAMPM(t.hour(), QStringLiteral("t")).toString();
            s.Minutes = twoDigits(t.minute());
            line = 12;
            s.wakeUpPMSign = IsPM(t) == 1;
            s.ShownWakeTime = QTime(t.hour(), t.minute());
            s.ShownWakeDate = localAt(OleDate::date(s.record.dailyWakeTime), t);
            s.AlarmArmed = s.record.AlarmOn != 0;
        }
        UiPort::instance().wakeUpDisplayChanged();

        line = 20;
        const auto meant = shownTimeOfDay(s);
        QDateTime expected;
        if (weekly && s.ShownWakeDate.isValid())
            expected = s.ShownWakeDate;
        else if (meant)
            expected = localAt(today, *meant);
        if (expected.isValid() && meant && wholeSecondsBetween(expected, now) > 0)
            expected = localAt(expected.date().addDays(1), *meant);
        // Only an alarm that will ring is expected: an unarmed one would bring a false missed-alarm
        // notice a minute after its time.
        s.ExpectedAlarmTime = expected.isValid() && s.AlarmArmed ? QVariant(expected) : QVariant(QString());
    });
}

QDateTime GetTargTime()
{
    const AppState& s = AppState::instance();
    const QDateTime now = Clock::instance().now();
    const QDateTime shown = s.ShownWakeDate;
    if (!shown.isValid())
        return {};
    // The current minute still lies ahead unless its alarm has just rung (a stop inside the
    // wake-up minute looks for the next wake-up, not this one).
    const auto ahead = [&s, &now](const QDateTime& t) {
        const qint64 minutes = minuteBoundaries(now, t);
        return minutes > 0 || (minutes == 0 && !RefireGuard::holds(s, t));
    };
    if (settingNumber(s.settings.vRingMode) != 0) {
        if (ahead(shown))
            return shown;
        const WeeklyEntry next = weeklyEntryToShow(s, now);
        const QTime t = OleDate::time(s.record.weeklyTimes[next.weekday]);
        return localAt(now.date().addDays(next.dayOffset), QTime(t.hour(), t.minute()));
    }
    // The time of day counts, not the day the daily time was last edited.
    const QTime t(shown.time().hour(), shown.time().minute());
    QDateTime target = localAt(now.date(), t);
    if (!ahead(target))
        target = localAt(now.date().addDays(1), t);
    return target;
}

qint64 GetDelay4MainAlarm()
{
    qint64 span = -1; // no readable time on the face: never due
    trapped(QStringLiteral("GetDelay4MainAlarm"), [&span](int& line) {
        const AppState& s = AppState::instance();
        line = 2;
        const auto meant = shownTimeOfDay(s);
        if (!meant)
            return;
        QDate date = Clock::instance().today();
        QDateTime target = localAt(date, *meant);
        // A time of day that the autumn change repeats comes round again an hour later: after a
        // start inside the repeated hour it rings then, unless it rang at its first coming.
        const QDateTime again = repeatedLater(target);
        const QDateTime now = Clock::instance().now();
        if (again.isValid() && minuteBoundaries(now, target) < 0 && minuteBoundaries(now, again) >= 0
            && !RefireGuard::holds(s, target))
            target = again;
        line = 3;
        for (int round = 0; round < 2; ++round) {
            UiPort::instance().processEvents();
            span = minuteBoundaries(Clock::instance().now(), target);
            if (span >= 0)
                return;
            date = date.addDays(1);
            target = localAt(date, *meant);
        }
        span = minuteBoundaries(Clock::instance().now(), target);
    });
    return span;
}

void KeyChangeWakeUp(int increment, int ShiftCode)
{
    AppState& s = AppState::instance();
    if (const auto changed = ChangeAlarm(increment, s.record.dailyWakeTime, ShiftCode))
        s.record.dailyWakeTime = *changed;
    DisplayWUPTime();
}
