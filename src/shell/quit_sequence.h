#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QSessionManager;
class QSocketNotifier;
class QWidget;
class MainWindowActions;

// How the program ends. Every ordinary end goes through QuitDefinitively: the main window
// hides, a ringing alarm stops, the tray icon goes, the use counter rises, every setting is
// saved, and then the windows are unloaded and the event loop ends. A close request for the
// main window (the window manager, a logout) quits, and so do SIGTERM, SIGHUP and SIGINT.
// Once the sequence has begun, a second request (the main window's own close event while the
// windows are unloaded, a second signal) is let go: the first run has saved already.
class QuitSequence final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(QuitSequence)

public:
    // actions must outlive the sequence. Watches the main window's close events.
    QuitSequence(QWidget* mainWindow, MainWindowActions& actions, QObject* parent = nullptr);
    ~QuitSequence() override;

    void QuitDefinitively();
    // Closes every top-level window, then ends.
    void UnloadAllAndEnd();
    // The main window is about to close, for whatever reason: quit.
    void Form_QueryUnload();
    // The tray menu's "Close": save, quit.
    void Close_Click();

    bool underWay() const { return m_underWay; }

    // What ends the process once the windows are unloaded; by default the event loop is left
    // with exit code 0 (every nested loop too, and a loop not yet started as soon as it runs).
    void setEnd(std::function<void(int exitCode)> end) { m_end = std::move(end); }

    // SIGTERM, SIGHUP and SIGINT run the quit sequence from the event loop (a self-pipe
    // carries them out of the signal handler). One sequence at a time may hold them; the
    // previous handlers come back when it goes.
    bool installSignalHandlers(QString* error = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runQuitSteps();
    void signalArrived();
    void aboutToQuit();
    void commitData(QSessionManager& manager);
    void removeSignalHandlers();

    QPointer<QWidget> m_window;
    MainWindowActions& m_actions;
    std::function<void(int)> m_end;
    bool m_underWay = false;
    bool m_ended = false;
    QSocketNotifier* m_signalNotifier = nullptr;
};
