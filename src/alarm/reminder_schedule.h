#pragma once

#include <QString>

#include <optional>

// A reminder that has fallen due, taken off the pending list by the reminders' schedule.
struct DueReminder {
    QString line; // the line as the sorted pending list held it
    qsizetype position = 0; // where it stood there; the line behind it has moved up into it
};

// What the per-minute scheduler asks the reminders, and what a stop tells them. Only the
// reminders read reminder lines: reminders/ implements this and the running program hands it to
// the engine by constructor.
class ReminderSchedule {
public:
    virtual ~ReminderSchedule() = default;

    // What is due now: the first pending reminder from position `from` on that rings in this
    // minute, taken off the pending list and counted as just fired; none when no other is due.
    // The scheduler asks again from the position it answers until it answers none.
    virtual std::optional<DueReminder> takeDue(qsizetype from) = 0;
    // FireThis: hands a due reminder to the reminder display window, which shows it and rings
    // its sound.
    virtual void FireThis(const QString& line) = 0;
    // ClasserRems: sorts the pending reminders again (every stop of an alarm does).
    virtual void ClasserRems() = 0;
};
