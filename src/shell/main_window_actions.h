#pragma once

#include "core/setting_value.h"

#include <QString>
#include <QVariant>

#include <optional>

// What the main window's buttons, keys, tray icon and quit sequence call in the rest of the
// program, and in each other. The running program implements every call (shell/wiring.cpp) and
// hands it to the controllers by constructor; tests hand in one that records. Nothing here waits
// for the user.
class MainWindowActions {
public:
    virtual ~MainWindowActions() = default;

    // The alarm engine.
    // Stops what rings or is snoozed (and the newspapers' waits).
    virtual void StopperAlarme() = 0;
    // Snoozes a ringing alarm.
    virtual void SnoozerAlarme() = 0;
    // The play button: plays the wake-up sound, or stops what the button started.
    virtual void DoPlayButton() = 0;
    // Re-arms the timed resume for the next wake-up time.
    virtual void UnclogWaitableTimer() = 0;
    // Prepares the night standby (the checklist, the checks, the countdown).
    virtual void PrepareStandBy(bool checkedtoday, bool skipchecks) = 0;
    // Gives fromtime (a record Date) plus increment hours (shift code 2) or minutes (4); any
    // other shift code gives no value.
    virtual std::optional<double> ChangeAlarm(int increment, double fromtime, int shiftCode) = 0;
    // Computes the next wake-up time and redraws it.
    virtual void DisplayWUPTime() = 0;

    // The countdown timer: starts it, and resets it.
    virtual void SetterTimer() = 0;
    virtual void ResetTimer() = 0;

    // Preferences, help, reminders.
    // Opens the preferences dialog.
    virtual void MontrerSetup() = 0;
    // Loads the "Quick reference" window.
    virtual void showHelp() = 0;
    // Shows the preferences, presses the reminders tab's "&Add New", lets pending events run,
    // then shows the set-a-reminder window.
    virtual void newReminder() = 0;

    // Scroller and sound.
    // The message line shows its default message.
    virtual void ResetDisplay() = 0;
    // Plays a short sound file (the button click) beside whatever plays.
    virtual void playWav(const QString& path) = 0;

    // Saves every settings file.
    virtual void SaveChanges() = 0;
    // The quit commits an open preferences dialog before it saves.
    virtual void commitPreferences() = 0;

    // The shell's own controllers, so that each can reach the others.
    // Parks every hover and pressed picture of the skin buttons.
    virtual void RemoveButs() = 0;
    // Adds the tray icon and hides the main window.
    virtual void CreateIcon() = 0;
    // The close button: quits or goes to the tray, as the settings say.
    virtual void FaireFermer() = 0;
    // Runs the quit sequence.
    virtual void QuitDefinitively() = 0;
    // The tray menu's "Close": saves, then quits.
    virtual void Close_Click() = 0;
    // Removes the tray icon.
    virtual void removeTrayIcon() = 0;
};

// The settings' one rule (core/setting_value.h).
inline bool valueEquals(const QVariant& value, int n)
{
    return settingEquals(value, n);
}
