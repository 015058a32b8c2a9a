#include "news/auto_connection.h"

#include "core/app_state.h"
#include "core/text_helpers.h"
#include "core/trap.h"
#include "news/news_port.h"
#include "news/page_opener.h"
#include "platform/dial_up.h"

#include <QFileInfo>

#include <memory>

// Adopts the first detected connection and returns true only when it changed the settings.
bool takeDetectedDialUp(AppState& state, const QStringList& names)
{
    QString first = names.isEmpty() ? QString() : names.first();
    const QString name = Cleaner(first);
    // All the conditions must hold: a usable name, no FAI yet, ChoixConnexion still 1 and
    // connectionOption still -1. Any other value leaves the settings as they are.
    if (name.isEmpty() || !state.settings.FAI.isEmpty() || state.settings.ChoixConnexion != 1
        || state.connectionOption != -1)
        return false;
    state.settings.FAI = name;
    // 0 leads connectionSteps to its last branch, which dials the profile named in FAI.
    state.settings.ChoixConnexion = 0;
    return true;
}

AutoConnector::AutoConnector(AppState& state, NewsPort& port, NewsWaiter& waiter, ProgramStarter& starter,
    DialUpService& dialer, KeySender& keys, std::function<void()> afficherNews, int dialTimeoutMs)
    : m_state(state)
    , m_port(port)
    , m_waiter(waiter)
    , m_starter(starter)
    , m_dialer(dialer)
    , m_keys(keys)
    , m_afficherNews(std::move(afficherNews))
    , m_dialTimeoutMs(dialTimeoutMs)
{
}

void AutoConnector::AutoConnection()
{
    // The Always policy traps errors in test mode as well, so the line after the trap is reached
    // after a reported error too.
    trapped(
        QStringLiteral("AutoConnection"),
        [&](int& line) {
            line = 10;
            connectionSteps();
        },
        TrapPolicy::Always);
    // Set a second time because the steps may have run events for a long while since the first;
    // early returns come through here as well.
    m_state.RefireGuard = 65;
}

void AutoConnector::connectionSteps()
{
    m_port.showMainWindow();
    m_state.RefireGuard = 65;
    // A stop taken while the alarm started (the events it lets run) ends the morning here:
    // neither the connection nor the newspapers come after it.
    if (m_state.AlarmStopped)
        return;
    const auto stopped = [this] { return m_state.AlarmStopped; };

    bool connected = false;
    if (m_state.settings.ChoixConnexion == 1) {
        connected = true;
    } else if (m_state.settings.ChoixConnexion == 2) {
        const QString program = m_state.settings.ISPwithClient;
        if (program.isEmpty() || program.at(0).unicode() < '!') {
            m_port.addLabMess(kNoDialer, QStringLiteral("alert"));
            return;
        }
        if (m_state.record.AMakeVisible == 1)
            m_port.showMainWindow();
        m_waiter.runEvents(0);
        m_keys.sendToTrap(QStringLiteral("^%z"));
        if (!QFileInfo::exists(program)) {
            m_port.JouerAlarme();
            m_port.addLabMess(kBadParameters, QStringLiteral("alert"));
            return;
        }
        // The path is the program itself, blanks and all; never a command line for a shell.
        if (!m_starter.startDetached(program, {}, 1)) {
            m_port.addLabMess(kUnaccessible, QStringLiteral("alert"));
            return;
        }
        if (!waitSeconds(m_waiter, 9, stopped))
            return;
        m_keys.sendEnter();
        connected = true;
        // The dialer's time to connect; a stop ends the morning here too.
        if (!waitSeconds(m_waiter, m_state.settings.Dconn, stopped))
            return;
    } else {
        if (m_state.record.AMakeVisible == 1)
            m_port.showMainWindow();
        m_waiter.runEvents(0);
        if (m_state.AlarmStopped)
            return;
        connected = ConnectToInternet();
    }
    if (connected)
        m_afficherNews();
}

bool AutoConnector::ConnectToInternet()
{
    m_port.addLabMess(kAttempting, QStringLiteral("regular"));
    // The dial runs on the event loop: the alarm, stop and snooze keep working meanwhile.
    auto answer = std::make_shared<int>(-1);
    m_dialer.dial(m_state.settings.FAI, [answer](bool ok) { *answer = ok ? 1 : 0; });
    const qint64 start = m_waiter.nowMs();
    while (*answer < 0 && !m_state.AlarmStopped && m_waiter.nowMs() - start <= m_dialTimeoutMs)
        m_waiter.runEvents(100);
    // A stop ends the wait; the dial did not fail, so nothing says it did.
    if (*answer < 0 && m_state.AlarmStopped)
        return false;
    if (*answer == 1) {
        m_port.addLabMess(kSuccess, QStringLiteral("regular"));
        return true;
    }
    m_port.addLabMess(kFailed, QStringLiteral("alert"));
    return false;
}
