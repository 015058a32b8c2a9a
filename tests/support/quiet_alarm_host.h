#pragma once

// Bases for the tests' stand-ins of what the alarm side asks of the rest of the program: every
// call does nothing (or gives the neutral answer) until a test overrides it.
#include "alarm/alarm_host.h"
#include "alarm/reminder_schedule.h"

class QuietAlarmHost : public AlarmHost {
public:
    void SetTimer4NextAlarm() override { }
    void PrepareStandBy(bool, bool) override { }
    void declareSystemInUse() override { }
    void holdAwakeForAlarm(bool) override { }
    void ResetTimer() override { }
    void AutoConnection() override { }
    void DisplayCurTime() override { }
    void showScreenSaverAlert() override { }
    QString supportAddress() const override { return QStringLiteral("help@example.org"); }
};

// No reminder is ever due; a stop's sort does nothing.
class QuietReminderSchedule : public ReminderSchedule {
public:
    std::optional<DueReminder> takeDue(qsizetype) override { return std::nullopt; }
    void FireThis(const QString&) override { }
    void ClasserRems() override { }
};
