#pragma once

#include "alarm/reminder_schedule.h"
#include "reminders/reminder_list.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

// The scheduler's question "what is due now", answered from the sorted pending list (AlSetSort)
// in the order the rules go: the minutes until due first, then the kind (a repeating "w" or "x"
// reminder rings only at exactly 0), then whether the same reminder fired in the last two
// minutes (JustFired), then whether the open display window already queues it (FiredRems).
// Every pending line is looked at, not only the first few: the list is sorted when it changes,
// not when a due time moves.
class DueReminders : public ReminderSchedule {
public:
    std::optional<DueReminder> takeDue(qsizetype from) override;

    // EstimerRem of a sorted line at this minute: 0 when it is due now (on time, or late after a
    // sleep, or a one-time reminder whose time has gone by), else the minutes ahead (at least 1);
    // 99999 for an empty line.
    virtual qint64 EstimerRem(const QString& item);
    // How many minutes ago a due line fell due (0 when on time).
    qint64 minutesLate(const QString& item) const;
    // The display window's queue, looked at while ReminderWindowOpen is set.
    virtual QStringList FiredRems() const = 0;

private:
    void takeMinute(const QDateTime& now);
    const ReminderTiming& timingOf(const QString& item);

    // The minute the due test is working on and the latest minute handled before it.
    QDateTime m_minute;
    QDateTime m_lastHandled;
    // The timings of the lines asked about.
    QHash<QString, ReminderTiming> m_timings;
};

// Descriptif: the part of a reminder line that identifies it, up to and including the "#" of
// its first "#H"; the whole line when it holds no "#H".
QString Descriptif(const QString& v);
