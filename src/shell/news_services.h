#pragma once

#include "news/auto_connection.h"
#include "news/news_port.h"
#include "news/page_opener.h"
#include "platform/network_manager.h"
#include "platform/x11_key_sender.h"

class AlarmEngine;

// The main window as the news code sees it: the scroller, the window, the alarm's sound.
class ShellNewsPort final : public NewsPort {
public:
    explicit ShellNewsPort(AlarmEngine& engine);
    void addLabMess(const QString& text, const QString& level) override;
    void showMainWindow() override;
    void showWaitNotice(const QString& text) override;
    void hideWaitNotice() override;
    void JouerAlarme() override;

private:
    AlarmEngine& m_engine;
};

// The dialer program route's keystrokes. The focus-trap keys are meant for our own window and
// only take the focus back to it; Enter goes to the dialer's window through XTest on X11 and
// is not sent elsewhere.
class ShellKeySender final : public KeySender {
public:
    void sendToTrap(const QString& keys) override;
    void sendEnter() override;

private:
    X11KeySender m_x11;
};

// The newspapers after the wake-up alarm and the program's one page opener, with the parts
// they run on. Built once by the running program.
class NewsServices final {
    Q_DISABLE_COPY(NewsServices)
public:
    explicit NewsServices(AlarmEngine& engine);

    void AutoConnection() { m_connector.AutoConnection(); }
    // Ends a wait of the newspaper sequence at once (the alarm was stopped).
    void stopped() { m_waiter.interrupt(); }
    // The page opener every part of the program shows its web pages and addresses through.
    NewsOpener& opener() { return m_opener; }
    // Looks for a dial-up or mobile connection for a new user; the answer comes later.
    void detectDialUp();

private:
    ShellNewsPort m_port;
    EventLoopWaiter m_waiter;
    QProcessStarter m_starter;
    NetworkManagerDialUp m_dialUp; // answers of pending look-ups end with it
    ShellKeySender m_keys;
    NewsOpener m_opener;
    AutoConnector m_connector;
};
