#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Calls the alarm engine makes into other subsystems. The running program's are connected in
// shell/wiring.cpp (alarmServicesFor); one whose subsystem is not built yet stays empty and does
// nothing (or gives the neutral answer noted), and the wiring lists it as pending.
struct AlarmServices {
    // Standby and timed resume.
    std::function<void()> SetTimer4NextAlarm;
    std::function<void(bool checkedtoday, bool skipchecks)> PrepareStandBy;
    // Tells the platform the system is in use (keep-awake poke after a resume or while snoozed).
    std::function<void()> declareSystemInUse;
    // Holds (true) or lets go (false) the platform's lid-switch and sleep block, so a computer
    // woken by the resume timer stays awake until its alarm is stopped.
    std::function<void(bool on)> holdAwakeForAlarm;

    // Countdown timer reset.
    std::function<void()> ResetTimer;

    // Automatic Internet connection and newspapers after the wake-up alarm (may run long and
    // let events run).
    std::function<void()> AutoConnection;

    // The clock face redraw of each new minute.
    std::function<void()> DisplayCurTime;

    // Screen-lock check at start: "1" when a locking screen saver could hide the alarm.
    std::function<QString()> screenSaverIsSecure;
    std::function<void()> showScreenSaverAlert;

    // The support address named in the missed-alarm notice.
    QString supportAddress;
};
