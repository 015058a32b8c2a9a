#include "reminders/reminder_list.h"

#include "reminders/reminder_line.h"

#include "core/app_state.h"
#include "core/list_files.h"
#include "core/number_text.h"
#include "core/program_folder.h"
#include "core/settings_store.h"
#include "core/tagged_line.h"
#include "core/ui_port.h"
#include "platform/clock.h"

#include <algorithm>
#include <numeric>

namespace {

const QString kRemindersFile = QStringLiteral("reminders.txt");
// Far above anything the program writes; a longer file is read in part and never saved over.
constexpr qint64 kReadLimit = 256LL * 1024 * 1024;

bool g_mayBeSaved = true;
// A step back beyond this many minutes is a clock change, not the end of summer time.
constexpr qint64 kClockBackLimit = 120;

qint64 minuteIndex(const QDate& d, const QTime& t)
{
    return d.toJulianDay() * 1440 + t.hour() * 60 + t.minute();
}

qint64 minuteIndex(const QDateTime& dt)
{
    return minuteIndex(dt.date(), dt.time());
}

// Sunday = 1 .. Saturday = 7.
int weekdayNumber(const QDate& d)
{
    return d.dayOfWeek() % 7 + 1;
}

// A wall-clock reading; kept in UTC so that Qt moves no time out of a summer-time gap.
QDateTime wallAt(const QDate& d, const QTime& t)
{
    return QDateTime(d, t, Qt::UTC);
}

int daysToWeekday(int from, int target)
{
    return target < from ? 7 - from + target : target - from;
}

}

ReminderTiming reminderTiming(const QString& line)
{
    ReminderTiming t;
    const QString d = ReminderLine::field(QStringLiteral("D"), line);
    if (!d.isEmpty())
        t.due = ReminderLine::parseDue(d);
    t.kind = ReminderLine::field(QStringLiteral("F"), line);
    t.repeat = ReminderLine::field(QStringLiteral("X"), line).toLower();
    return t;
}

bool isRepeatingKind(const QString& kind)
{
    return kind == QLatin1String("r") || kind == QLatin1String("w") || kind == QLatin1String("x");
}

bool Passe(const QDateTime& d, const QDateTime& now)
{
    return minuteIndex(d) - minuteIndex(now) < 0;
}

qint64 GetFirstPoss(const QDateTime& c1, const QDateTime& c2, const QDateTime& now)
{
    const qint64 s1 = minuteIndex(c1) - minuteIndex(now);
    const qint64 s2 = minuteIndex(c2) - minuteIndex(now);
    if (s1 >= 0)
        return s1;
    if (s2 >= 0)
        return s2;
    return kNoDueTime;
}

qint64 EstimerRem(const ReminderTiming& t, const QDateTime& now)
{
    if (!t.due.isValid())
        return kNoDueTime;
    const QDate today = now.date();
    const QTime at = t.due.time();
    const qint64 nowIndex = minuteIndex(today, now.time());
    const auto minutesTo = [&](const QDate& d) { return minuteIndex(d, at) - nowIndex; };

    if (!isRepeatingKind(t.kind))
        return minuteIndex(t.due) - nowIndex;

    qint64 m = kNoDueTime;
    const QString& x = t.repeat;
    if (t.kind == QLatin1String("w")) {
        if (x == QLatin1String("everyday") || x == QLatin1String("each weekday")) {
            m = minuteIndex(t.due) - nowIndex;
        } else {
            const int b = WDToNo(x.mid(5));
            if (b == 0)
                return kNoDueTime;
            const qint64 minutes = minutesTo(today.addDays(daysToWeekday(weekdayNumber(today), b)));
            if (minutes < 0)
                return kPeriodPassed;
            m = minutes;
        }
    }

    if (x == QLatin1String("everyday")) {
        m = GetFirstPoss(wallAt(today, at), wallAt(today.addDays(1), at), now);
    } else if (x == QLatin1String("every week")) {
        // Weekly on the weekday of the due date, at its time.
        const QDate c1 = today.addDays(daysToWeekday(weekdayNumber(today), weekdayNumber(t.due.date())));
        m = GetFirstPoss(wallAt(c1, at), wallAt(c1.addDays(7), at), now);
    } else if (x == QLatin1String("each weekday")) {
        const int w = weekdayNumber(today);
        if (w >= 2 && w <= 6)
            m = minutesTo(today);
    } else if (x == QLatin1String("each month")) {
        // Both candidates are counted from the due date itself, so a reminder on the 31st is
        // due on the 30th of a short month and on the 31st again after it.
        const QDate d = t.due.date();
        const int months = (today.year() - d.year()) * 12 + (today.month() - d.month());
        m = GetFirstPoss(wallAt(d.addMonths(months), at), wallAt(d.addMonths(months + 1), at), now);
    } else if (x == QLatin1String("each year")) {
        const QDate d = t.due.date();
        const int years = today.year() - d.year();
        m = GetFirstPoss(wallAt(d.addYears(years), at), wallAt(d.addYears(years + 1), at), now);
    }
    if (m < 0)
        m = kPeriodPassed;
    return m;
}

qint64 EstimerRem(const QString& vrem, const QDateTime& now)
{
    return EstimerRem(reminderTiming(vrem), now);
}

ReminderDue reminderDue(const ReminderTiming& t, const QDateTime& now, const QDateTime& lastHandled)
{
    ReminderDue result;
    const qint64 m = EstimerRem(t, now);
    const bool exactOnly = t.kind == QLatin1String("w") || t.kind == QLatin1String("x");
    if (!exactOnly) {
        if (m <= 0) {
            result.due = true;
            result.minutesLate = -m;
        }
        return result;
    }
    if (!lastHandled.isValid()) {
        result.due = m == 0;
        return result;
    }
    const qint64 gap = minuteIndex(now) - minuteIndex(lastHandled);
    if (gap <= 0 && gap >= -kClockBackLimit) {
        // The clock went back (summer time ended): these minutes were handled once already.
        result.due = false;
        return result;
    }
    if (gap <= 1 || gap < -kClockBackLimit) {
        result.due = m == 0;
        return result;
    }
    // Minutes were skipped: the first time due after the last handled minute, if it has come.
    const QDateTime from = wallAt(lastHandled.date(), lastHandled.time()).addSecs(60);
    const qint64 e = EstimerRem(t, from);
    if (e == kNoDueTime || e == kPeriodPassed || e < 0 || e >= gap)
        return result;
    // Late from the last of the missed times, so a daily reminder after a long sleep says how
    // late today's ring is.
    QDateTime missed = from.addSecs(e * 60);
    for (int i = 0; i < 1000; ++i) {
        const QDateTime after = missed.addSecs(60);
        const qint64 more = EstimerRem(t, after);
        if (more == kNoDueTime || more == kPeriodPassed || more < 0
            || minuteIndex(after) + more > minuteIndex(now))
            break;
        missed = after.addSecs(more * 60);
    }
    result.due = true;
    result.minutesLate = minuteIndex(now) - minuteIndex(missed);
    return result;
}

ReminderDue reminderDue(const QString& item, const QDateTime& now, const QDateTime& lastHandled)
{
    return reminderDue(reminderTiming(item), now, lastHandled);
}

std::vector<qsizetype> ReminderScan::duePositions(const QStringList& sorted, const QDateTime& now,
    const QDateTime& lastHandled)
{
    std::vector<Entry> next;
    next.reserve(size_t(sorted.size()));
    std::vector<qsizetype> due;
    size_t hint = 0;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        const QString& item = sorted.at(i);
        // The list changes rarely and in place, so the cached entry is usually at the same spot.
        const Entry* found = nullptr;
        if (hint < m_cache.size() && m_cache[hint].item == item)
            found = &m_cache[hint];
        else {
            for (const Entry& e : m_cache) {
                if (e.item == item) {
                    found = &e;
                    break;
                }
            }
        }
        next.push_back(found ? *found : Entry { item, reminderTiming(item) });
        hint = found ? size_t(found - m_cache.data()) + 1 : hint;
        if (reminderDue(next.back().timing, now, lastHandled).due)
            due.push_back(i);
    }
    m_cache = std::move(next);
    return due;
}

qint64 sortKey(const QString& sortedItem)
{
    const qsizetype r = sortedItem.lastIndexOf(QLatin1String("#R "));
    if (r < 0)
        return kNoDueTime;
    bool ok = false;
    const qint64 key = sortedItem.mid(r + 3).trimmed().toLongLong(&ok);
    return ok ? key : kNoDueTime;
}

void ClasserRems(AppState& state, const QDateTime& now)
{
    state.AlSetSort.clear();
    const qsizetype n = state.AlSetRem.size();
    if (n == 0)
        return;
    std::vector<qint64> keys(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        const qint64 m = EstimerRem(state.AlSetRem.at(i), now);
        keys[size_t(i)] = m == 0 ? kDueNowSortKey : m;
    }
    std::vector<qsizetype> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // Each line goes before the first one with a key at least as large: ascending keys, and
    // the later line first among equal keys.
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        if (keys[size_t(a)] != keys[size_t(b)])
            return keys[size_t(a)] < keys[size_t(b)];
        return a > b;
    });
    state.AlSetSort.reserve(n);
    for (const qsizetype i : order)
        state.AlSetSort.append(state.AlSetRem.at(i) + QStringLiteral("#R ") + QString::number(keys[size_t(i)]));
}

void ClasserRems()
{
    ClasserRems(AppState::instance(), Clock::instance().now());
}

ReminderLoad LoaderReminders()
{
    ReminderLoad load;
    AppState& state = AppState::instance();
    state.AlSetRem.clear();
    state.AlSetSort.clear();
    g_mayBeSaved = true;
    const QStringList lines
        = ListFiles::readLinesLimited(ProgramFolder::file(kRemindersFile), kReadLimit, &load.truncated);
    for (const QString& line : lines) {
        if (line.contains(QLatin1Char('#'))) {
            state.AlSetRem.append(line);
            ++load.lines;
        } else {
            ++load.dropped;
        }
    }
    if (load.truncated) {
        g_mayBeSaved = false;
        UiPort::instance().showMessage(QStringLiteral(
            "\"reminders.txt\" is too large to be read whole. Solvane loaded the reminders it could "
            "read and will not save the reminder list over that file, so nothing in it is lost."));
    }
    ClasserRems();
    return load;
}

bool remindersMayBeSaved()
{
    return g_mayBeSaved;
}

int DelRem(const QString& text)
{
    const QString wanted = NumberText::trimBlanks(TrimRank(text));
    if (wanted.isEmpty())
        return 0;
    AppState& state = AppState::instance();
    const qsizetype before = state.AlSetRem.size();
    state.AlSetRem.removeIf(
        [&](const QString& line) { return NumberText::trimBlanks(TrimRank(line)) == wanted; });
    const int removed = int(before - state.AlSetRem.size());
    SaveChanges();
    return removed;
}
