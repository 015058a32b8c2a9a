#pragma once

#include "shell/main_window_host.h"

#include <QString>

// A main window host that does nothing and asks for the one-second ticks: a test overrides the
// calls it watches.
class QuietMainWindowHost : public MainWindowHost {
public:
    void MontrerSetup() override { }
    void showPreferencesAgain() override { }
    void RemoveButs() override { }
    void messageBox(const QString&) override { }
    void Timer1_Timer() override { }
    bool needsSecondTicks() override { return true; }
};
