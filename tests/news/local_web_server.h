/*
 * Answers HTTP requests from a table of prepared pages, inside the test's own thread. A new
 * connection goes to accept, its incoming bytes to read, and a finished request head from there to
 * answer, which writes the reply and closes. All of this is driven by Qt signals, so nothing is
 * answered unless the test runs an event loop. Paths are stored and recorded without their leading
 * slash.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// A small HTTP/1.0 server on 127.0.0.1 for the page machinery's tests. Each path answers with a
// status, headers and a body, at once, after a delay, or never. It records the paths asked for.
class LocalWebServer {
public:
    // A page left at its defaults is an empty HTML answer sent at once. When both never and
    // delayMs are set, never wins, because read checks it first.
    struct Page {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/html";
        QByteArray location; // for redirects
        int delayMs = 0;
        bool never = false;
    };

    LocalWebServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { accept(); });
        // Port 0 lets the system pick a free port, so servers can run side by side. A failure
        // shows only in listening(), which a test should check before it uses base().
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    ~LocalWebServer()
    {
        // Sockets delete themselves after disconnecting, so the guarded pointers may already be
        // null here.
        for (const QPointer<QTcpSocket>& s : std::as_const(m_sockets)) {
            if (s)
                s->abort();
        }
    }

    bool listening() const { return m_server.isListening(); }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }
    QString url(const QString& path) const { return base() + path; }

    void page(const QString& path, const QByteArray& body, int status = 200)
    {
        m_pages[path] = Page { status, body, "text/html", {}, 0, false };
    }
    void set(const QString& path, const Page& p) { m_pages[path] = p; }
    void redirect(const QString& path, const QString& to)
    {
        Page p;
        p.status = 302;
        p.location = to.toUtf8();
        m_pages[path] = p;
    }

    // Filled as soon as a request head is complete, so it also holds unknown paths and pages that
    // never answer.
    QStringList requests;
    int answered = 0; // answers written, delayed ones included

private:
    void accept()
    {
        // One signal may stand for several waiting connections, so the queue is emptied.
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            m_sockets.append(socket);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void read(QTcpSocket* socket)
    {
        // TCP may deliver a head in pieces. They are gathered per socket until the blank line that
        // ends the head has come.
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        // From "GET /one.htm HTTP/1.0" the second word is the path. A query would stay part of it
        // and must then be part of the page's key.
        const QList<QByteArray> first = buffer.left(buffer.indexOf("\r\n")).split(' ');
        buffer.clear();
        QString path = first.size() > 1 ? QString::fromUtf8(first[1]) : QString();
        if (path.startsWith(QLatin1Char('/')))
            path.remove(0, 1);
        requests.append(path);
        const auto it = m_pages.constFind(path);
        if (it == m_pages.constEnd()) {
            answer(socket, Page { 404, "<html><body>Not here</body></html>", "text/html", {}, 0, false });
            return;
        }
        // A copy, so a delayed answer keeps its content even if the table is changed meanwhile.
        const Page p = *it;
        if (p.never)
            return;
        if (p.delayMs > 0) {
            // The client may leave during the delay and its socket be deleted; the guard then
            // turns null. Using the server as the timer's context drops the call if the server
            // goes first.
            QPointer<QTcpSocket> guard(socket);
            QTimer::singleShot(p.delayMs, &m_server, [this, guard, p] {
                if (guard)
                    answer(guard, p);
                else
                    ++answered; // the client left before the answer was due
            });
            return;
        }
        answer(socket, p);
    }

    void answer(QTcpSocket* socket, const Page& p)
    {
        ++answered;
        QByteArray head
            = "HTTP/1.0 " + QByteArray::number(p.status) + (p.status == 200 ? " OK" : " Status") + "\r\n";
        head += "Content-Type: " + p.contentType + "\r\n";
        head += "Content-Length: " + QByteArray::number(p.body.size()) + "\r\n";
        if (!p.location.isEmpty())
            head += "Location: " + p.location + "\r\n";
        head += "Connection: close\r\n\r\n";
        socket->write(head + p.body);
        // Closes after the pending bytes are written, so the body isn't cut off.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QString, Page> m_pages;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<QPointer<QTcpSocket>> m_sockets;
};
