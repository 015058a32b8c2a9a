#pragma once

#include <QPoint>
#include <QString>

#include <functional>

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
    // A message box with OK and Cancel and the exclamation icon that returns at once (no nested
    // event loop); `answered` gets 1 for OK or 2 for Cancel when the user closes it.
    virtual void showOptOutMessage(const QString& text, std::function<void(int)> answered)
    {
        (void)text;
        (void)answered;
    }
    // A modal message box with OK and Cancel buttons; true for OK. The quiet default cancels.
    virtual bool askOkCancel(const QString& text) { (void)text; return false; }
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
