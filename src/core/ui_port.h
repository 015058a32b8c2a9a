#pragma once

#include <QPoint>
#include <QString>

// What code below the shell needs of the main window. The shell installs its implementation;
// until then (and in logic tests) a quiet default stands in. Every method has a harmless
// default so that a new need can be added without touching every implementation.
class UiPort
{
public:
    virtual ~UiPort() = default;

    // Posts a message on the main window's scroller; level "alert", "regular", "normal" or "music".
    virtual void addLabMess(const QString& text, const QString& level) { (void)text; (void)level; }
    // A modal message box with an OK button.
    virtual void showMessage(const QString& text) { (void)text; }
    // Lets pending window events run once.
    virtual void processEvents() {}
    // The wake-up labels, the PM signs or the alarm-off banner of the state changed: redraw them.
    virtual void wakeUpDisplayChanged() {}
    // Shows the main window and brings it to the front.
    virtual void showMainWindow() {}
    // The main window's position, in twips (1/15 pixel at 96 DPI).
    virtual QPoint windowPositionTwips() const { return {}; }
    virtual void moveWindowTwips(QPoint topLeft) { (void)topLeft; }
    // Unloads every window (the main window's unload runs the quit sequence) and ends the process.
    virtual void unloadAllAndEnd() {}
    // Ends the process at once, saving nothing.
    virtual void endAtOnce(int exitCode) { (void)exitCode; }
    // The system beep.
    virtual void beep() {}
    // Takes the hover and pressed pictures of the skin buttons off the buttons.
    virtual void removeButs() {}

    static UiPort& instance();
    static void install(UiPort* port); // nullptr restores the quiet default
};
