#pragma once

// A sound server that has stopped answering: it listens on a unix socket of its own, takes
// every client and never says a word to it. Point PULSE_SERVER at address().

#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <vector>

namespace sound_test {

// Listens where a sound server would, takes every client and never says a word to it.
class HungSoundServer {
public:
    HungSoundServer()
    {
        m_server.setMaxPendingConnections(1000);
        m_listening = m_dir.isValid() && m_server.listen(m_dir.filePath(QStringLiteral("native")));
        QObject::connect(&m_server, &QLocalServer::newConnection, &m_server, [this] {
            while (QLocalSocket* s = m_server.nextPendingConnection()) {
                ++clients;
                m_clients.push_back(s); // kept open, never read, never answered
            }
        });
    }
    bool listening() const { return m_listening; }
    QString address() const { return QStringLiteral("unix:") + m_server.fullServerName(); }
    int clients = 0;

private:
    QTemporaryDir m_dir;
    QLocalServer m_server;
    std::vector<QLocalSocket*> m_clients;
    bool m_listening = false;
};

} // namespace sound_test
