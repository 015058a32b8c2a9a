#pragma once

class QString;

// What the main window asks of the rest of the program. The running program hands the real one
// to the window's constructor (shell/wiring.cpp); tests hand in a quiet one. Nothing here waits
// for the user.
class MainWindowHost {
public:
    virtual ~MainWindowHost() = default;

    // Opens the preferences dialog (a click on the clock digits or the wake-up labels).
    virtual void MontrerSetup() = 0;
    // The window was activated while the preferences are open: shows them again.
    virtual void showPreferencesAgain() = 0;
    // The mouse moved over the face: parks the skin buttons' hover and pressed pictures.
    virtual void RemoveButs() = 0;
    // A message box with an OK button; returns at once (the message line's click).
    virtual void messageBox(const QString& text) = 0;
    // One tick of the scheduler (Timer1_Timer), once the start-up has enabled it.
    virtual void Timer1_Timer() = 0;
    // Whether anything needs the one-second ticks now; otherwise Timer1 waits for the minute.
    virtual bool needsSecondTicks() = 0;
};
