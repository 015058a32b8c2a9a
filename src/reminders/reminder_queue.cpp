/*
 * Keeps the due reminders as a stack and shows the newest, going back to the one beneath when it
 * is handled. Each action changes the stored reminder list if needed, tells the host, drops the
 * top entry and then calls FaireLePoint, which works out the displayed line again and rings or
 * stops the sound. The fired lines and their lateness sit in two parallel lists that must grow and
 * shrink together.
 */
#include "reminders/reminder_queue.h"

#include "reminders/reminder_host.h"
#include "reminders/reminder_line.h"
#include "reminders/reminder_list.h"

#include "core/app_state.h"
#include "core/settings_store.h"
#include "core/tagged_line.h"

#include <QRegularExpression>

#include <cmath>

// The host is held by reference, so it must outlive the queue.
ReminderQueue::ReminderQueue(ReminderHost& host)
    : m_host(host)
{
}

// The new reminder takes the display at once, and the one it covers returns when this one is
// handled. A negative lateness is stored as 0.
void ReminderQueue::FireThis(const QString& toFire, qint64 minutesLate)
{
    m_fired.append(toFire);
    m_late.append(qMax<qint64>(0, minutesLate));
    FaireLePoint();
}

// Has to run after each change to m_fired, since the other methods read m_displayed and not the
// list. It starts the alarm again for a reminder that comes back into view.
void ReminderQueue::FaireLePoint()
{
    if (m_fired.isEmpty()) {
        m_displayed.clear();
        m_host.stopReminderSound();
        return;
    }
    m_displayed = m_fired.last();
    const QString kind = Contenu(QStringLiteral("F"), m_displayed);
    // A missing kind counts as a fixed date, which is what a put-off repeating line has. A kind in
    // neither group leaves the previous frequency in place.
    if (kind == QLatin1String("d") || kind == QLatin1String("x") || kind == QLatin1String("w"))
        m_frequency = Frequency::Reoccurring;
    else if (kind == QLatin1String("r") || kind == QLatin1String("f") || kind == QLatin1String("m")
        || kind.isEmpty())
        m_frequency = Frequency::FixedDate;
    m_host.StarterAlarme(slotFor(Contenu(QStringLiteral("T"), m_displayed)));
}

// Leaves m_displayed unchanged; the caller follows with FaireLePoint.
void ReminderQueue::removeShown()
{
    if (!m_fired.isEmpty()) {
        m_fired.removeLast();
        m_late.removeLast();
    }
}

void ReminderQueue::done()
{
    if (m_fired.isEmpty())
        return;
    const QString kind = Contenu(QStringLiteral("F"), m_displayed);
    // Kinds "w" and "x" stay in the stored list to ring again; the others are deleted from it.
    if (kind != QLatin1String("w") && kind != QLatin1String("x")) {
        DelRem(TrimRank(m_displayed));
        m_host.remindersChanged();
    }
    removeShown();
    FaireLePoint();
}

void ReminderQueue::deleteShown()
{
    if (m_fired.isEmpty())
        return;
    // Needs m_displayed as it is, so it comes before removeShown and FaireLePoint.
    DelRem(TrimRank(m_displayed));
    m_host.remindersChanged();
    removeShown();
    FaireLePoint();
}

QString ReminderQueue::putOffLine(const QString& line, const QDateTime& due)
{
    QString rest = TrimRank(line);
    // One put-off date in front is enough: an earlier one is replaced, not stacked.
    if (rest.startsWith(QLatin1String("#D "))) {
        const qsizetype m = rest.indexOf(QLatin1String(" #M "));
        // Skips only the blank, so the rest begins at "#M".
        if (m > 0)
            rest = rest.mid(m + 1);
    }
    // A repeating reminder put off rings once at the new time; its own line stays as it was.
    if (isRepeatingKind(Contenu(QStringLiteral("F"), rest))) {
        // Cuts the line from "#X" on and ends it with an empty repeat and kind, which makes the
        // copy one-time.
        const qsizetype x = rest.indexOf(QLatin1String("#X"));
        rest = (x >= 0 ? rest.left(x) : rest + QLatin1Char(' ')) + QStringLiteral("#X  #F ");
    }
    return QStringLiteral("#D ") + ReminderLine::formatDue(due) + QLatin1Char(' ') + rest;
}

bool ReminderQueue::putOff(const QString& count, Unit unit, const QDateTime& now)
{
    if (m_fired.isEmpty())
        return false;
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    if (!number.match(count).hasMatch())
        return false;
    const double n = count.trimmed().toDouble();
    if (!(n > 0 && n < 9000))
        return false;
    const double perUnit = unit == Unit::Minutes ? 1
        : unit == Unit::Hours                    ? 60
        : unit == Unit::Days                     ? 1440
                                                 : 7 * 1440;
    // 1.5 hours becomes 90 minutes; 0.2 minutes rounds to 0 and is raised to 1, so the new time
    // lies ahead.
    const qint64 minutes = qMax<qint64>(1, std::llround(n * perUnit));
    // The clock reading is held in UTC so that adding minutes crosses no summer-time change.
    const QDateTime wall(
        now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()), Qt::UTC);
    const QString line = putOffLine(m_displayed, wall.addSecs(minutes * 60));

    AppState& state = AppState::instance();
    const bool repeating = isRepeatingKind(Contenu(QStringLiteral("F"), m_displayed));
    // A one-time reminder is replaced by its put-off line, while a repeating one keeps its own
    // line beside the new one.
    if (!repeating)
        DelRem(TrimRank(m_displayed));
    removeShown();
    state.AlSetRem.append(line);
    // Saves again after the append, since the save inside DelRem came before the new line existed.
    // The sort follows because neither the deletion nor the append updates the sorted list.
    SaveChanges();
    ClasserRems();
    m_host.remindersChanged();
    FaireLePoint();
    return true;
}

QString ReminderQueue::message() const
{
    return QStringLiteral("\r\n") + ReminderLine::field(QStringLiteral("L"), m_displayed);
}

QString ReminderQueue::lateText() const
{
    const qint64 late = m_late.isEmpty() ? 0 : m_late.last();
    if (late <= 0)
        return {};
    const auto part = [](qint64 n, const char* one, const char* many) -> QString {
        return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
    };
    const qint64 days = late / 1440;
    const qint64 hours = late % 1440 / 60;
    const qint64 minutes = late % 60;
    QStringList parts;
    if (days)
        parts << part(days, "day", "days");
    if (hours)
        parts << part(hours, "hour", "hours");
    // Minutes are dropped once a day has passed: 1505 minutes reads "1 day 1 hour", while 125
    // reads "2 hours 5 minutes".
    if (minutes && !days)
        parts << part(minutes, "minute", "minutes");
    if (parts.isEmpty())
        parts << part(hours, "hour", "hours");
    return QStringLiteral("This reminder was due %1 ago.").arg(parts.join(QLatin1Char(' ')));
}

QString ReminderQueue::priorityText() const
{
    const QString t = Contenu(QStringLiteral("T"), m_displayed);
    return t == QLatin1String("extreme") ? QStringLiteral("EXTREME") : t;
}

bool ReminderQueue::priorityIsExtreme() const
{
    return Contenu(QStringLiteral("T"), m_displayed) == QLatin1String("extreme");
}

// Any other priority, an empty one included, gets slot 2.
int ReminderQueue::slotFor(const QString& priority)
{
    if (priority == QLatin1String("extreme"))
        return 3;
    if (priority == QLatin1String("silent"))
        return kSilentReminderSlot;
    return 2;
}
