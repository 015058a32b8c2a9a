/*
 * Fills in the whole main window action interface with empty bodies, so a test's derived class
 * needs only the overrides it cares about; no call changes state or leaves a trace.
 */
#pragma once

#include "shell/main_window_actions.h"

// Main window actions that do nothing (ChangeAlarm gives no value): a test overrides the calls
// it watches.
class QuietMainWindowActions : public MainWindowActions {
public:
    void StopperAlarme() override { }
    void SnoozerAlarme() override { }
    void DoPlayButton() override { }
    void UnclogWaitableTimer() override { }
    void PrepareStandBy(bool, bool) override { }
    // An empty optional says "no value", which a caller can tell from a real 0.0; a test that
    // needs a changed value overrides this.
    std::optional<double> ChangeAlarm(int, double, int) override { return std::nullopt; }
    void DisplayWUPTime() override { }
    void SetterTimer() override { }
    void ResetTimer() override { }
    void MontrerSetup() override { }
    void showHelp() override { }
    void newReminder() override { }
    void ResetDisplay() override { }
    void playWav(const QString&) override { }
    void SaveChanges() override { }
    void commitPreferences() override { }
    void RemoveButs() override { }
    void CreateIcon() override { }
    void FaireFermer() override { }
    void QuitDefinitively() override { }
    void Close_Click() override { }
    void removeTrayIcon() override { }
};
