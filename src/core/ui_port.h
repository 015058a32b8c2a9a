#pragma once

#include <QPoint>
#include <QString>

#include <functional>

// What code below the shell needs of the main window. The shell implements every call and
// installs its port before the main window loads (the start-up checks that it did). Until then
// (a start that ends before the window exists, logic tests) a quiet port stands in.
//
// Nothing here may hold up the scheduler, the ringing or quitting: every notice returns at once
// and leaves the main window usable.
class UiPort {
public:
    virtual ~UiPort() = default;

    // Posts a message on the main window's scroller; level "alert", "regular", "normal" or "music".
    virtual void addLabMess(const QString& text, const QString& level) = 0;
    // A message box with an OK button. Returns at once; the box stays until the user closes it.
    virtual void showMessage(const QString& text) = 0;
    // A message box with OK and Cancel and the exclamation icon that returns at once; `answered`
    // gets 1 for OK or 2 for Cancel when the user closes it.
    virtual void showOptOutMessage(const QString& text, std::function<void(int)> answered) = 0;
    // A message box with OK and Cancel buttons; true for OK. Only for a question the user has
    // just asked for at the screen: it waits for the answer, while the scheduler ticks and the
    // main window stays usable; a quit meanwhile cancels it.
    virtual bool askOkCancel(const QString& text) = 0;
    // Lets pending window events run once.
    virtual void processEvents() = 0;
    // The wake-up labels, the PM signs or the alarm-off banner of the state changed: redraw them.
    virtual void wakeUpDisplayChanged() = 0;
    // Shows the main window and brings it to the front.
    virtual void showMainWindow() = 0;
    // The main window's position, in twips (1/15 pixel at 96 DPI).
    virtual QPoint windowPositionTwips() const = 0;
    virtual void moveWindowTwips(QPoint topLeft) = 0;
    // Unloads every window (the main window's unload runs the quit sequence) and ends the process.
    virtual void unloadAllAndEnd() = 0;
    // Ends the process at once, saving nothing.
    virtual void endAtOnce(int exitCode) = 0;
    // The system beep.
    virtual void beep() = 0;
    // Takes the hover and pressed pictures of the skin buttons off the buttons.
    virtual void removeButs() = 0;

    static UiPort& instance();
    static void install(UiPort* port); // nullptr goes back to the quiet port
    // Whether a port is installed (the quiet one is not).
    static bool installed();
};

// Shows nothing and cancels every question: stands in before the main window exists, and is the
// base of ports that want only a few of the calls.
class QuietUiPort : public UiPort {
public:
    void addLabMess(const QString&, const QString&) override { }
    void showMessage(const QString&) override { }
    void showOptOutMessage(const QString&, std::function<void(int)>) override { }
    bool askOkCancel(const QString&) override { return false; }
    void processEvents() override { }
    void wakeUpDisplayChanged() override { }
    void showMainWindow() override { }
    QPoint windowPositionTwips() const override { return {}; }
    void moveWindowTwips(QPoint) override { }
    void unloadAllAndEnd() override { }
    void endAtOnce(int) override { }
    void beep() override { }
    void removeButs() override { }
};
