/*
 * Links the news code to the shell: messages and window requests go to the UiPort singleton, the
 * alarm sound to the engine. NewsServices gives the page opener and the connector the same port,
 * waiter and starter, and the connector's callback leads back to the opener.
 */
#include "shell/news_services.h"

#include "alarm/alarm_engine.h"
#include "core/app_state.h"
#include "core/logging.h"
#include "core/ui_port.h"

ShellNewsPort::ShellNewsPort(AlarmEngine& engine)
    : m_engine(engine)
{
}

void ShellNewsPort::addLabMess(const QString& text, const QString& level)
{
    UiPort::instance().addLabMess(text, level);
}

void ShellNewsPort::showMainWindow()
{
    UiPort::instance().showMainWindow();
}

void ShellNewsPort::showWaitNotice(const QString& text)
{
    UiPort::instance().addLabMess(text, QStringLiteral("regular"));
}

// Nothing to close: showWaitNotice only adds an ordinary line to the messages.
void ShellNewsPort::hideWaitNotice() { }

void ShellNewsPort::JouerAlarme()
{
    m_engine.JouerAlarme();
}

void ShellKeySender::sendToTrap(const QString& keys)
{
    (void)keys;
    UiPort::instance().showMainWindow();
}

void ShellKeySender::sendEnter()
{
    m_x11.pressEnter();
}

// Members are built in the header's order, so m_opener and m_connector must stay declared after
// the parts they are handed.
NewsServices::NewsServices(AlarmEngine& engine)
    : m_port(engine)
    , m_dialUp(NetworkManagerDialUp::systemBus())
    , m_opener(AppState::instance(), m_port, m_waiter, m_starter)
    , m_connector(AppState::instance(), m_port, m_waiter, m_starter, m_dialUp, m_keys,
          [this] { m_opener.AfficherNews(); })
{
}

void NewsServices::detectDialUp()
{
    // The callback captures nothing of this object; it logs FAI only when takeDetectedDialUp
    // returns true.
    m_dialUp.listDialUpConnections([](const QStringList& names) {
        if (takeDetectedDialUp(AppState::instance(), names))
            TSlog(QStringLiteral("Dial-up connection found: ") + AppState::instance().settings.FAI);
    });
}
