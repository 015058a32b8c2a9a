#pragma once

#include <QDateTime>
#include <QString>

// What the alarm engine needs of the rest of the program. The running program implements it
// (shell/wiring.cpp) and hands it to the engine by constructor; tests hand in one that records.
// Nothing here waits for the user.
class AlarmHost {
public:
    virtual ~AlarmHost() = default;

    // SetTimer4NextAlarm: arms the resume timer two minutes before the next wake-up time.
    virtual void SetTimer4NextAlarm() = 0;
    // PrepareStandBy: the standby request; the end of sleep music asks (false, true), that is
    // without the checklist and without the confirmation.
    virtual void PrepareStandBy(bool checkedtoday, bool skipchecks) = 0;
    // The resume time armed last (UTC), invalid when the last arming failed or none was made.
    virtual QDateTime armedResumeUtc() const = 0;
    // Tells the platform the system is in use (after a resume, and every 15 s while snoozed).
    virtual void declareSystemInUse() = 0;
    // Holds (true) or lets go (false) the platform's lid-switch and sleep block, so a computer
    // woken by the resume timer stays awake until its alarm is stopped.
    virtual void holdAwakeForAlarm(bool on) = 0;

    // ResetTimer: resets the countdown timer (every stop but a reminder's own).
    virtual void ResetTimer() = 0;
    // AutoConnection: connects to the Internet and opens the newspapers after the wake-up
    // alarm; may run long, letting events run (a stop meanwhile ends its waits).
    virtual void AutoConnection() = 0;
    // DisplayCurTime: redraws the clock face, at each new minute.
    virtual void DisplayCurTime() = 0;
    // Shows the warning that a locking screen saver could hide the alarm; it holds up nothing.
    virtual void showScreenSaverAlert() = 0;
    // The support address named in the missed-alarm notice.
    virtual QString supportAddress() const = 0;
    // The ringing changed (an alarm started, was snoozed or stopped, sleep music began): the
    // one-second ticks look again at whether they are needed.
    virtual void secondTicksChanged() = 0;
};
