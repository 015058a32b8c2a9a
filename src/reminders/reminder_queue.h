#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class ReminderHost;

// The reminder display's queue: due reminders in firing order, the last one shown.
class ReminderQueue {
public:
    enum class Frequency { Unchanged, Reoccurring, FixedDate };
    enum class Unit { Hours, Minutes, Days, Weeks };

    explicit ReminderQueue(ReminderHost& host);

    // Queues a due sorted line and shows it, ringing its sound. minutesLate: how long ago it
    // fell due (the computer slept, or the program was not running).
    void FireThis(const QString& toFire, qint64 minutesLate = 0);
    // When the last one is handled the reminder sound stops (ReminderHost::stopReminderSound).
    // Done: deletes a one-time reminder, keeps a repeating one; shows the next.
    void done();
    // Delete: deletes the shown reminder whatever its kind; shows the next.
    void deleteShown();
    // Remind me again in count units (whole minutes, rounded). A count that is not a number
    // from above 0 to below 9000 changes nothing and returns false.
    bool putOff(const QString& count, Unit unit, const QDateTime& now);

    // The window closed: the queue goes with it (the reminders stay pending).
    void clear()
    {
        m_fired.clear();
        m_late.clear();
        m_displayed.clear();
    }

    bool isEmpty() const { return m_fired.isEmpty(); }
    const QStringList& FiredRems() const { return m_fired; }
    QString DisplayedRem() const { return m_displayed; }

    // What the window shows of the displayed reminder.
    QString message() const;
    // "This reminder was due 2 hours 5 minutes ago." for a late one, else empty.
    QString lateText() const;
    Frequency frequency() const { return m_frequency; }
    QString priorityText() const; // "EXTREME" for extreme
    bool priorityIsExtreme() const;
    static int slotFor(const QString& priority);

    // The one-time line that puts line off to due.
    static QString putOffLine(const QString& line, const QDateTime& due);

private:
    void FaireLePoint();
    void removeShown();

    ReminderHost& m_host;
    QStringList m_fired;
    QList<qint64> m_late; // beside m_fired
    QString m_displayed;
    Frequency m_frequency = Frequency::FixedDate;
};
