#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>

class NewsPort;
class NewsWaiter;
class ProgramStarter;
struct AppState;

// Brings a connection up without asking the user; answers once, through `done`.
class Dialer {
public:
    virtual ~Dialer() = default;
    // profile: the connection's name, or "default" / "" for the first dial-up or mobile one.
    virtual void dial(const QString& profile, std::function<void(bool ok)> done) = 0;
};

// Dials through NetworkManager over D-Bus, asynchronously: activates the connection and
// answers when it is activated, deactivated, or the time is up.
class NetworkManagerDialer final : public QObject, public Dialer {
    Q_OBJECT

public:
    explicit NetworkManagerDialer(
        const QDBusConnection& bus, int timeoutMs = 90000, QObject* parent = nullptr);
    static QDBusConnection systemBus();

    void dial(const QString& profile, std::function<void(bool ok)> done) override;

private slots:
    void activeStateChanged(uint state, uint reason);
    void activePropertiesChanged(
        const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    void chooseFrom(const QStringList& paths, int index);
    void activate(const QString& connectionPath);
    void watch(const QString& activePath);
    void finish(bool ok);

    QDBusConnection m_bus;
    int m_timeoutMs;
    quint64 m_generation = 0;
    QString m_profile;
    QString m_activePath;
    std::function<void(bool)> m_done;
};

// The names of NetworkManager's dial-up and mobile connections, in its order, read without
// blocking; `done` gets an empty list when there are none or NetworkManager does not answer.
// Nothing is answered once `context` is gone.
void listDialUpConnections(
    const QDBusConnection& bus, QObject* context, std::function<void(const QStringList& names)> done);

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
        Dialer& dialer, KeySender& keys, std::function<void()> afficherNews, int dialTimeoutMs = 120000);

    void AutoConnection();
    bool ConnectToInternet();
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
    Dialer& m_dialer;
    KeySender& m_keys;
    std::function<void()> m_afficherNews;
    int m_dialTimeoutMs;
};
