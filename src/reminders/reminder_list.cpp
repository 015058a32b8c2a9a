#include "reminders/reminder_list.h"

#include "reminders/reminder_line.h"

#include "core/app_error.h"
#include "core/app_state.h"
#include "core/list_files.h"
#include "core/number_text.h"
#include "core/program_folder.h"
#include "core/settings_store.h"
#include "core/tagged_line.h"
#include "core/text_file.h"
#include "core/ui_port.h"
#include "platform/clock.h"

#include <algorithm>
#include <numeric>

namespace {

const QString kRemindersFile = QStringLiteral("reminders.txt");
// A reminder line is about a hundred characters (a few hundred with a long message or many
// put-offs), so even thousands of reminders stay well under a megabyte. A file of more than
// 16 MB (well over a hundred thousand reminders) is no list of reminders: it is refused before
// it is read, so a damaged or foreign file is never loaded whole into memory, and kept as it is.
constexpr qint64 kReadLimit = 16LL * 1024 * 1024;

// Cleared by LoaderReminders when the file could not be read or was read in part, so that a
// partial list does not replace the full one on disk.
bool g_mayBeSaved = true;
// A step back beyond this many minutes is a clock change, not the end of summer time.
constexpr qint64 kClockBackLimit = 120;

qint64 minuteIndex(const QDate& d, const QTime& t)
{
    // One running count of minutes across days, so a difference of two indexes is a plain number
    // of minutes. Seconds are dropped.
    return d.toJulianDay() * 1440 + t.hour() * 60 + t.minute();
}

qint64 minuteIndex(const QDateTime& dt)
{
    return minuteIndex(dt.date(), dt.time());
}

// Sunday = 1 .. Saturday = 7.
int weekdayNumber(const QDate& d)
{
    // Qt numbers Monday 1 to Sunday 7; the remainder sends Sunday to 1, Monday to 2 and Saturday
    // to 7.
    return d.dayOfWeek() % 7 + 1;
}

int daysToWeekday(int from, int target)
{
    // The result is 0 to 6, with 0 for the same weekday. From Friday (6) to Monday (2) it is 7 - 6
    // + 2 = 3.
    return target < from ? 7 - from + target : target - from;
}

}

ReminderTiming reminderTiming(const QString& line)
{
    ReminderTiming t;
    const QString d = ReminderLine::field(QStringLiteral("D"), line);
    // A missing or unreadable due text leaves t.due invalid, and estimate then answers kNoDueTime.
    if (!d.isEmpty())
        t.due = ReminderLine::parseDue(d);
    if (t.due.isValid()) {
        t.dueDate = t.due.date();
        t.dueMinute = t.due.time().hour() * 60 + t.due.time().minute();
    }
    t.kind = ReminderLine::field(QStringLiteral("F"), line);
    t.repeat = ReminderLine::field(QStringLiteral("X"), line).toLower();
    using R = ReminderTiming::Repeat;
    // The fixed phrases are tried first. Otherwise the text after the first five characters is
    // looked up as a weekday, so "each monday" gives weekday 2; without a match weekday stays 0.
    if (t.repeat == QLatin1String("everyday"))
        t.repeatKind = R::Everyday;
    else if (t.repeat == QLatin1String("every week"))
        t.repeatKind = R::EveryWeek;
    else if (t.repeat == QLatin1String("each weekday"))
        t.repeatKind = R::EachWeekday;
    else if (t.repeat == QLatin1String("each month"))
        t.repeatKind = R::EachMonth;
    else if (t.repeat == QLatin1String("each year"))
        t.repeatKind = R::EachYear;
    else if ((t.weekday = WDToNo(t.repeat.mid(5))) != 0)
        t.repeatKind = R::OnWeekday;
    return t;
}

bool isRepeatingKind(const QString& kind)
{
    return kind == QLatin1String("r") || kind == QLatin1String("w") || kind == QLatin1String("x");
}

bool Passe(const QDateTime& d, const QDateTime& now)
{
    // A time in the current minute has not passed yet, whatever the seconds say.
    return minuteIndex(d) - minuteIndex(now) < 0;
}

qint64 GetFirstPoss(const QDateTime& c1, const QDateTime& c2, const QDateTime& now)
{
    const qint64 s1 = minuteIndex(c1) - minuteIndex(now);
    const qint64 s2 = minuteIndex(c2) - minuteIndex(now);
    // The first candidate is preferred, so callers pass the earlier one first. If both lie in the
    // past there is no due time.
    if (s1 >= 0)
        return s1;
    if (s2 >= 0)
        return s2;
    return kNoDueTime;
}

namespace {

// A wall-clock minute: its date and its minute count since the start of the Julian days.
struct Wall {
    QDate date;
    qint64 index = 0;
};

Wall wallOf(const QDateTime& dt)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    return { d, d.toJulianDay() * 1440 + t.hour() * 60 + t.minute() };
}

Wall wallOfIndex(qint64 index)
{
    // Whole days are the quotient by 1440; the time of day stays in the index as the remainder.
    return { QDate::fromJulianDay(index / 1440), index };
}

qint64 firstPoss(qint64 s1, qint64 s2)
{
    if (s1 >= 0)
        return s1;
    if (s2 >= 0)
        return s2;
    return kNoDueTime;
}

// Gives the minutes from now to the due time, 0 meaning this very minute. A non-repeating reminder
// may give a negative count; a repeating one gives kPeriodPassed when its time in the current
// period is over.
qint64 estimate(const ReminderTiming& t, const Wall& now)
{
    if (!t.due.isValid())
        return kNoDueTime;
    const QDate& today = now.date;
    const auto minutesTo = [&](const QDate& d) { return d.toJulianDay() * 1440 + t.dueMinute - now.index; };

    if (!isRepeatingKind(t.kind))
        return minutesTo(t.dueDate);

    using R = ReminderTiming::Repeat;
    qint64 m = kNoDueTime;
    if (t.kind == QLatin1String("w")) {
        if (t.repeatKind == R::Everyday || t.repeatKind == R::EachWeekday) {
            // For an each-weekday reminder this value stands on Saturday and Sunday, because the
            // switch below sets m just on Monday to Friday.
            m = minutesTo(t.dueDate);
        } else {
            if (t.weekday == 0)
                return kNoDueTime;
            // From Wednesday (4) to Monday (2) this looks 5 days ahead. On the weekday itself
            // after the due time the count is negative and reported as passed; from the next day
            // on it points to next week.
            const qint64 minutes = minutesTo(today.addDays(daysToWeekday(weekdayNumber(today), t.weekday)));
            if (minutes < 0)
                return kPeriodPassed;
            m = minutes;
        }
    }

    switch (t.repeatKind) {
    case R::Everyday:
        // Today's time if it is still ahead, else tomorrow's: 08:00 seen at 09:00 gives -60, then
        // 1380.
        m = firstPoss(minutesTo(today), minutesTo(today) + 1440);
        break;
    case R::EveryWeek: {
        // Weekly on the weekday of the due date, at its time.
        const qint64 c1
            = minutesTo(today.addDays(daysToWeekday(weekdayNumber(today), weekdayNumber(t.dueDate))));
        // c1 is negative just when today is the weekday and the time has gone by, so adding one
        // week brings it ahead again.
        m = firstPoss(c1, c1 + 7 * 1440);
        break;
    }
    case R::EachWeekday: {
        const int w = weekdayNumber(today);
        // 2 to 6 are Monday to Friday. A time already past today stays negative and turns into
        // kPeriodPassed below.
        if (w >= 2 && w <= 6)
            m = minutesTo(today);
        break;
    }
    case R::EachMonth: {
        // Both candidates are counted from the due date itself, so a reminder on the 31st is
        // due on the 30th of a short month and on the 31st again after it.
        const QDate& d = t.dueDate;
        const int months = (today.year() - d.year()) * 12 + (today.month() - d.month());
        // With a due date of 15 January and today 20 March, months is 2; 15 March has passed, so
        // 15 April is taken.
        m = firstPoss(minutesTo(d.addMonths(months)), minutesTo(d.addMonths(months + 1)));
        break;
    }
    case R::EachYear: {
        const QDate& d = t.dueDate;
        const int years = today.year() - d.year();
        // addYears turns 29 February into the 28th in a common year. Counting from the due date
        // brings the 29th back in the next leap year.
        m = firstPoss(minutesTo(d.addYears(years)), minutesTo(d.addYears(years + 1)));
        break;
    }
    case R::OnWeekday:
    case R::Other:
        break;
    }
    if (m < 0)
        m = kPeriodPassed;
    return m;
}

}

qint64 EstimerRem(const ReminderTiming& t, const QDateTime& now)
{
    return estimate(t, wallOf(now));
}

qint64 EstimerRem(const QString& vrem, const QDateTime& now)
{
    return EstimerRem(reminderTiming(vrem), now);
}

namespace {

ReminderDue dueAt(const ReminderTiming& t, const Wall& now, const Wall* lastHandled)
{
    ReminderDue result;
    const qint64 m = estimate(t, now);
    // Kinds "w" and "x" ring in their own minute, or later if that minute was skipped. Other kinds
    // count as due from their time onwards: an estimate of -5 is due and 5 minutes late.
    const bool exactOnly = t.kind == QLatin1String("w") || t.kind == QLatin1String("x");
    if (!exactOnly) {
        if (m <= 0) {
            result.due = true;
            result.minutesLate = -m;
        }
        return result;
    }
    // Minutes since the last handled one. Without a last minute it is taken as 1, an ordinary
    // step.
    const qint64 gap = lastHandled ? now.index - lastHandled->index : 1;
    if (gap <= 0 && gap >= -kClockBackLimit) {
        // The clock went back (summer time ended): these minutes were handled once already.
        return result;
    }
    // After an ordinary step, or a clock set back by more than the limit, the current minute alone
    // decides.
    if (gap <= 1 || gap < -kClockBackLimit) {
        result.due = m == 0;
        return result;
    }
    // Minutes were skipped: the first time due after the last handled minute, if it has come.
    const qint64 from = lastHandled->index + 1;
    // With 07:58 handled last and now 08:03, gap is 5 and from is 07:59. A reminder for 08:00
    // gives e = 1, so missed becomes 08:00 and it is 3 minutes late.
    const qint64 e = estimate(t, wallOfIndex(from));
    // from + e is no later than now exactly when e is below gap; anything beyond that is still to
    // come.
    if (e == kNoDueTime || e == kPeriodPassed || e < 0 || e >= gap)
        return result;
    // Late from the last of the missed times, so a daily reminder after a long sleep says how
    // late today's ring is.
    qint64 missed = from + e;
    // Each round restarts one minute after the last hit, since estimating from the hit itself
    // would return 0 again. The cap of 1000 rounds bounds the work after a very long gap.
    for (int i = 0; i < 1000; ++i) {
        const qint64 more = estimate(t, wallOfIndex(missed + 1));
        if (more == kNoDueTime || more == kPeriodPassed || more < 0 || missed + 1 + more > now.index)
            break;
        missed = missed + 1 + more;
    }
    result.due = true;
    result.minutesLate = now.index - missed;
    return result;
}

}

ReminderDue reminderDue(const ReminderTiming& t, const QDateTime& now, const QDateTime& lastHandled)
{
    const Wall last = lastHandled.isValid() ? wallOf(lastHandled) : Wall {};
    // An invalid lastHandled is passed on as a null pointer, which dueAt treats as an ordinary
    // one-minute step.
    return dueAt(t, wallOf(now), lastHandled.isValid() ? &last : nullptr);
}

ReminderDue reminderDue(const QString& item, const QDateTime& now, const QDateTime& lastHandled)
{
    return reminderDue(reminderTiming(item), now, lastHandled);
}

namespace {

bool sameText(const QString& a, const QString& b)
{
    // The size and shared-buffer tests settle many comparisons without reading the characters.
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

}

// Returns indexes into sorted, in ascending order, and keeps the parsed timings in m_cache for the
// next call. The indexes hold only as long as that list is unchanged.
std::vector<qsizetype> ReminderScan::duePositions(
    const QStringList& sorted, const QDateTime& now, const QDateTime& lastHandled)
{
    std::vector<Entry> next;
    next.reserve(size_t(sorted.size()));
    std::vector<qsizetype> due;
    const Wall nowWall = wallOf(now);
    const Wall lastWall = lastHandled.isValid() ? wallOf(lastHandled) : Wall {};
    // The list changes little between minutes (the scheduler takes out what it fires), so the
    // cached entries are looked for in step with it; a new list is read afresh.
    size_t j = 0;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        const QString& item = sorted.at(i);
        bool found = false;
        // Looking at three entries from j bridges up to two removed lines: with A B C D cached and
        // A C D given, C is found one step further on. The compared text includes the "#R" key, so
        // a line with a new key is parsed again.
        for (size_t k = j; k < m_cache.size() && k < j + 3; ++k) {
            if (sameText(m_cache[k].item, item)) {
                next.push_back(std::move(m_cache[k]));
                j = k + 1;
                found = true;
                break;
            }
        }
        if (!found)
            next.push_back(Entry { item, reminderTiming(item) });
        if (dueAt(next.back().timing, nowWall, lastHandled.isValid() ? &lastWall : nullptr).due)
            due.push_back(i);
    }
    // The cache now matches the given list entry for entry, so lines that left the list do not
    // pile up.
    m_cache = std::move(next);
    return due;
}

qint64 sortKey(const QString& sortedItem)
{
    // The key is appended at the end of the line, so the last "#R " is the one to read; a line
    // ending in "#R 45" gives 45.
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
        // The stored key for a reminder due this minute is kDueNowSortKey instead of 0, so readers
        // of the sorted list must not look for 0.
        keys[size_t(i)] = m == 0 ? kDueNowSortKey : m;
    }
    std::vector<qsizetype> order(static_cast<size_t>(n));
    // Positions are sorted rather than the lines, which leaves the order of AlSetRem as it is.
    std::iota(order.begin(), order.end(), 0);
    // Each line goes before the first one with a key at least as large: ascending keys, and
    // the later line first among equal keys.
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        if (keys[size_t(a)] != keys[size_t(b)])
            return keys[size_t(a)] < keys[size_t(b)];
        // Comparing positions means no two entries tie, so the result is fixed although std::sort
        // is not stable.
        return a > b;
    });
    state.AlSetSort.reserve(n);
    for (const qsizetype i : order)
        state.AlSetSort.append(
            state.AlSetRem.at(i) + QStringLiteral("#R ") + QString::number(keys[size_t(i)]));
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
    state.remindersKept.clear();
    g_mayBeSaved = true;
    // The file's notices go on the face line, as the other notices about stored files do.
    const auto tell
        = [](const QString& text) { UiPort::instance().addLabMess(text, QStringLiteral("alert")); };
    const QString path = ProgramFolder::file(kRemindersFile);
    QStringList lines;
    if (const qint64 size = TextFile::size(path); size > kReadLimit) {
        load.refused = true;
        g_mayBeSaved = false;
        tell(QStringLiteral("\"reminders.txt\" is %1 MB, far more than any list of reminders: Solvane did "
                            "not read it and keeps it as it is, so its reminders do not ring and new ones "
                            "are not saved.")
                 .arg(size / (1024 * 1024)));
    } else {
        try {
            lines = ListFiles::readLinesLimited(path, kReadLimit, &load.truncated);
        } catch (const AppError& e) {
            load.unreadable = true;
            g_mayBeSaved = false;
            tell(
                QStringLiteral("Solvane could not read your reminders from \"reminders.txt\" (%1). They stay "
                               "in that file, and Solvane will not save the reminder list over it.")
                    .arg(e.description));
        }
    }
    for (const QString& line : lines) {
        if (line.contains(QLatin1Char('#'))) {
            state.AlSetRem.append(line);
            ++load.lines;
            continue;
        }
        // Not a reminder: kept for the saves to write back where it was. Empty lines are harmless.
        state.remindersKept.push_back({ state.AlSetRem.size(), line });
        if (!NumberText::trimBlanks(line).isEmpty())
            ++load.kept;
    }
    if (load.kept == 1) {
        tell(QStringLiteral("A line of \"reminders.txt\" holds no reminder Solvane can read: it stays in the "
                            "file as it is."));
    } else if (load.kept > 1) {
        tell(QStringLiteral("%1 lines of \"reminders.txt\" hold no reminder Solvane can read: they stay in "
                            "the file as they are.")
                 .arg(load.kept));
    }
    if (load.truncated) {
        g_mayBeSaved = false;
        tell(QStringLiteral(
            "\"reminders.txt\" is too large to be read whole. Solvane loaded the reminders it could "
            "read and will not save the reminder list over that file, so nothing in it is lost."));
    }
    ClasserRems();
    // Only a list read whole may be written back over the file.
    state.remindersLoaded = g_mayBeSaved;
    return load;
}

bool remindersMayBeSaved()
{
    return g_mayBeSaved;
}

int DelRem(const QString& text)
{
    // The rank is cut off here and from the stored lines below, so the caller may pass either a
    // sorted item or a plain line.
    const QString wanted = NumberText::trimBlanks(TrimRank(text));
    // A blank text would match blank stored lines, so it returns before anything is removed or
    // saved.
    if (wanted.isEmpty())
        return 0;
    AppState& state = AppState::instance();
    const qsizetype before = state.AlSetRem.size();
    // Identical lines are removed together, and the return value tells how many there were.
    state.AlSetRem.removeIf(
        [&](const QString& line) { return NumberText::trimBlanks(TrimRank(line)) == wanted; });
    const int removed = int(before - state.AlSetRem.size());
    // Saving happens even when nothing matched. This function does not rebuild AlSetSort itself.
    SaveChanges();
    return removed;
}
