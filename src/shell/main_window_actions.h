#pragma once

#include "core/hooks.h"
#include "core/setting_value.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>

// What the main window's buttons, keys, tray icon and quit sequence call in other subsystems.
// One instance belongs to the running program; shell/wiring.cpp connects every member, and the
// start-up check names any member left empty that no pending step explains.
struct MainWindowActions {
    // Alarm engine
    std::function<void()> StopperAlarme;
    std::function<void()> SnoozerAlarme;
    std::function<void()> DoPlayButton;
    std::function<void()> UnclogWaitableTimer; // re-arms the resume timer
    std::function<void(bool, bool)> PrepareStandBy;
    // Gives fromtime (a record Date) plus increment hours (shift code 2) or minutes (4); any
    // other shift code gives no value.
    std::function<std::optional<double>(int increment, double fromtime, int shiftCode)> ChangeAlarm;
    std::function<void()> DisplayWUPTime;

    // Countdown timer
    std::function<void()> SetterTimer;
    std::function<void()> ResetTimer;

    // Preferences, help, reminders
    std::function<void()> MontrerSetup;
    std::function<void()> showHelp; // loads the "Quick reference" window
    // Shows the preferences, presses the reminders tab's "&Add New", lets pending events run,
    // then shows the set-a-reminder window.
    std::function<void()> newReminder;

    // Scroller and sound
    std::function<void()> ResetDisplay; // the message line shows its default message
    std::function<void(const QString& path)> playWav;

    // Settings store; wireShellControls puts the real SaveChanges here when it is empty.
    std::function<void()> SaveChanges;
    // The quit commits an open preferences dialog before it saves.
    std::function<void()> commitPreferences;

    // The shell's own controllers, so that each can reach the others (wireShellControls).
    std::function<void()> RemoveButs;
    std::function<void()> CreateIcon;
    std::function<void()> FaireFermer;
    std::function<void()> QuitDefinitively;
    std::function<void()> Close_Click; // the tray menu's "Close"
    std::function<void()> removeTrayIcon;
};

class SkinButtons;
class TrayIcon;
class QuitSequence;

// Lets the controllers call each other through actions; a null controller leaves its members
// as they are.
void wireShellControls(MainWindowActions& actions, SkinButtons* buttons, TrayIcon* tray, QuitSequence* quit);

// The settings' one rule (core/setting_value.h).
inline bool valueEquals(const QVariant& value, int n)
{
    return settingEquals(value, n);
}
