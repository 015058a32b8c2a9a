#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class DialUpService;
class NewsPort;
class NewsWaiter;
class ProgramStarter;
struct AppState;

// A new user's dial-up connection, found after the new settings were made: it becomes the
// choice only while nobody has chosen anything else (the connection kind is still the permanent
// one, no name is set, no options were shown).
bool takeDetectedDialUp(AppState& state, const QStringList& names);

// The keystrokes the dialer program route sends. Where the desktop cannot send them to
// another program's window, the implementation does nothing.
class KeySender {
public:
    virtual ~KeySender() = default;
    // Ctrl+Alt+Z to the main window's own focus trap.
    virtual void sendToTrap(const QString& keys) = 0;
    // Enter to the window that has the focus (the dialer's, by then).
    virtual void sendEnter() = 0;
};

// The connection step after the wake-up alarm has fired, when the newspapers are to load.
class AutoConnector {
public:
    AutoConnector(AppState& state, NewsPort& port, NewsWaiter& waiter, ProgramStarter& starter,
        DialUpService& dialer, KeySender& keys, std::function<void()> afficherNews,
        int dialTimeoutMs = 120000);

    // Brings the computer online the way the user chose (ChoixConnexion), then opens the
    // newspapers (afficherNews). The alarm keeps ringing; a stop ends the step where it is.
    void AutoConnection();
    // Dials the dial-up connection named by FAI and says on the scroller how it went; true when
    // it came up.
    bool ConnectToInternet();
    // Asked by the commit of the preferences before it closes; always true.
    static bool CheckDoCon() { return true; }

    static inline const QString kNoDialer
        = QStringLiteral("No connection program or Dial Up Networking connection is selected. Please select "
                         "one from the Internet Options menu");
    static inline const QString kBadParameters = QStringLiteral(
        "Your Internet connection parameters are not correct. Please enter the right Internet connection "
        "information by using 'internet options' from the main Solvane screen.");
    static inline const QString kUnaccessible
        = QStringLiteral("The connection program or Dial Up Networking connection you selected is "
                         "unaccessible. Please review it from the Internet Options menu");
    static inline const QString kAttempting = QStringLiteral("Attempting to connect...");
    static inline const QString kSuccess = QStringLiteral("Connect was successful");
    static inline const QString kFailed
        = QStringLiteral("Connect didn't work. Make sure that your default Internet connection is the right "
                         "one and that the 'save password' option is checked");

private:
    void connectionSteps();

    AppState& m_state;
    NewsPort& m_port;
    NewsWaiter& m_waiter;
    ProgramStarter& m_starter;
    DialUpService& m_dialer;
    KeySender& m_keys;
    std::function<void()> m_afficherNews;
    int m_dialTimeoutMs;
};
