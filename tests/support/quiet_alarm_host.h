#pragma once

// Bases for the tests' stand-ins of what the alarm side asks of the rest of the program: every
// call does nothing (or gives the neutral answer) until a test overrides it.
#include "alarm/reminder_schedule.h"

// No reminder is ever due; a stop's sort does nothing.
class QuietReminderSchedule : public ReminderSchedule {
public:
    std::optional<DueReminder> takeDue(qsizetype) override { return std::nullopt; }
    void FireThis(const QString&) override { }
    void ClasserRems() override { }
};
