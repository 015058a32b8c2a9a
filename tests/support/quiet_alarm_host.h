#pragma once

// Bases for the tests' stand-ins of what the alarm side asks of the rest of the program: every
// call does nothing (or gives the neutral answer) until a test overrides it.
#include "alarm/alarm_host.h"
#include "alarm/reminder_schedule.h"
#include "alarm/standby.h"
#include "alarm/wake_time.h"
#include "platform/power.h"

class QuietAlarmHost : public AlarmHost {
public:
    void SetTimer4NextAlarm() override { }
    void PrepareStandBy(bool, bool) override { }
    QDateTime armedResumeUtc() const override { return {}; }
    void declareSystemInUse() override { }
    void holdAwakeForAlarm(bool) override { }
    void ResetTimer() override { }
    void AutoConnection() override { }
    void DisplayCurTime() override { }
    void showScreenSaverAlert() override { }
    QString supportAddress() const override { return QStringLiteral("help@example.org"); }
    void secondTicksChanged() override { }
};

// No reminder is ever due; a stop's sort does nothing.
class QuietReminderSchedule : public ReminderSchedule {
public:
    std::optional<DueReminder> takeDue(qsizetype) override { return std::nullopt; }
    void FireThis(const QString&) override { }
    void ClasserRems() override { }
};

// No wake-up time is known and the sleep-mode checklist is never shown.
class QuietStandbyHost : public StandbyHost {
public:
    QDateTime GetTargTime() override { return {}; }
    void showSleepChecklist() override { }
    void secondTicksChanged() override { }
};

// A computer that cannot suspend; nothing is held.
class QuietPowerService : public PowerService {
public:
    bool canSuspend() override { return false; }
    bool suspend(QString* error) override
    {
        if (error)
            *error = QStringLiteral("no suspend here");
        return false;
    }
    void declareSystemInUse() override { }
    void setKeepAwake(bool) override { }
    void holdAwakeForAlarm(bool) override { }
};

// A computer that cannot be woken by a timer.
class NoResumeTimer : public ResumeTimer {
public:
    bool supported(QString* why) override
    {
        if (why)
            *why = QStringLiteral("no resume timer here");
        return false;
    }
    bool arm(const QDateTime&, QString* error) override
    {
        supported(error);
        return false;
    }
    void disarm() override { }
};

// A night standby with no wake-up time, on a computer that can neither suspend nor be woken.
struct QuietStandby {
    QuietStandbyHost host;
    QuietPowerService power;
    NoResumeTimer resumeTimer;
    Standby standby { host, power, resumeTimer };
};

// The wake-up schedule's next time (GetTargTime), as the running program hands it to the standby.
class ScheduleStandbyHost : public QuietStandbyHost {
public:
    QDateTime GetTargTime() override { return ::GetTargTime(); }
};
