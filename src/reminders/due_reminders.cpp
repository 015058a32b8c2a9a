#include "reminders/due_reminders.h"

#include "core/app_state.h"
#include "core/tagged_line.h"
#include "platform/clock.h"

namespace {

// The longest the clock may go back (summer time ends) for the minutes seen already to stay handled.
constexpr qint64 kClockBackSeconds = 2 * 3600;

QDateTime wallMinute(const QDateTime& now)
{
    return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute()), Qt::UTC);
}

bool sameReminderIn(const QStringList& lines, const QString& id)
{
    for (const QString& line : lines) {
        if (Descriptif(line) == id)
            return true;
    }
    return false;
}

}

QString Descriptif(const QString& v)
{
    const qsizetype at = v.indexOf(QLatin1String("#H"));
    return at < 0 ? v : v.left(at + 1);
}

std::optional<DueReminder> DueReminders::takeDue(qsizetype from)
{
    AppState& s = AppState::instance();
    for (qsizetype pos = from; pos < s.AlSetSort.size(); ++pos) {
        const QString item = s.AlSetSort.at(pos);
        const qint64 m = EstimerRem(item);
        if (m > 0)
            continue;
        const QString kind = Contenu(QStringLiteral("F"), item);
        if (m != 0 && (kind == QLatin1String("w") || kind == QLatin1String("x")))
            continue;
        const QString id = Descriptif(item);
        if (sameReminderIn(s.JustFired, id))
            continue;
        if (s.ReminderWindowOpen && sameReminderIn(FiredRems(), id))
            continue;
        s.JustFired.append(item);
        s.AlSetSort.removeAt(pos);
        return DueReminder { item, pos };
    }
    return std::nullopt;
}

void DueReminders::takeMinute(const QDateTime& now)
{
    const QDateTime minute = wallMinute(now);
    if (minute == m_minute)
        return;
    // After the clock went back a little (summer time ended), the latest minute handled stays
    // the one before this until the clock is past it again, so the repeated hour rings nothing twice.
    const bool keepLater = m_lastHandled.isValid() && m_lastHandled > m_minute && minute <= m_lastHandled
        && minute.secsTo(m_lastHandled) <= kClockBackSeconds;
    if (m_minute.isValid() && !keepLater)
        m_lastHandled = m_minute;
    m_minute = minute;
}

qint64 DueReminders::EstimerRem(const QString& item)
{
    if (item.isEmpty())
        return kNoDueTime;
    const QDateTime now = Clock::instance().now();
    takeMinute(now);
    const ReminderTiming& timing = timingOf(item);
    if (reminderDue(timing, now, m_lastHandled).due)
        return 0;
    return qMax<qint64>(1, ::EstimerRem(timing, now));
}

qint64 DueReminders::minutesLate(const QString& item) const
{
    const ReminderDue due = reminderDue(item, Clock::instance().now(), m_lastHandled);
    return due.due ? due.minutesLate : 0;
}

const ReminderTiming& DueReminders::timingOf(const QString& item)
{
    auto it = m_timings.constFind(item);
    if (it != m_timings.constEnd())
        return *it;
    // The scheduler asks about every pending line each minute: their timings are kept, and
    // forgotten once more lines were read than the list holds (the list changed).
    if (m_timings.size() > 2 * qMax<qsizetype>(16, AppState::instance().AlSetSort.size()))
        m_timings.clear();
    return *m_timings.insert(item, reminderTiming(item));
}
