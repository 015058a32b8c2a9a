/*
 * Serves canned pages and endless or limited MP3 streams from the test's own event loop. accept()
 * hooks up each new socket, read() gathers bytes until a whole request head is there and looks up
 * its path, and then answer() writes a page and closes, or stream() starts a timer that feeds
 * audio until the station's length is reached or the socket goes. Nothing moves unless the event
 * loop runs.
 */
#include "support/local_web_server.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

// Icy metadata comes every this many audio bytes, when asked for.
constexpr int kMetaInt = 8192;

} // namespace

LocalWebServer::LocalWebServer()
{
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { accept(); });
    // Port 0 lets the system pick a free port, which base() then reads back.
    m_server.listen(QHostAddress::LocalHost, 0);
}

LocalWebServer::~LocalWebServer()
{
    for (const QPointer<QTcpSocket>& s : std::as_const(m_sockets)) {
        if (s)
            s->abort();
    }
}

QString LocalWebServer::base() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort());
}

void LocalWebServer::page(const QString& path, const QByteArray& body, int status)
{
    m_pages[path] = Page { status, body, "text/html", {}, 0, false };
}

void LocalWebServer::redirect(const QString& path, const QString& to)
{
    Page p;
    p.status = 302;
    p.location = to.toUtf8();
    m_pages[path] = p;
}

void LocalWebServer::accept()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        m_sockets.append(socket);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Drops the buffer with its socket, since a later socket could be allocated at the same
        // address and inherit old bytes.
        QObject::connect(
            socket, &QObject::destroyed, &m_server, [this, socket] { m_buffers.remove(socket); });
    }
}

void LocalWebServer::read(QTcpSocket* socket)
{
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    // A request may arrive in pieces, so nothing happens before the blank line that ends its head.
    // A socket already streaming takes no further requests.
    if (!buffer.contains("\r\n\r\n") || socket->property("streaming").toBool())
        return;
    const QByteArray head = buffer.left(buffer.indexOf("\r\n\r\n"));
    buffer.clear();
    // "GET /live.mp3 HTTP/1.0" gives the path "live.mp3": pages and stations are keyed without the
    // leading slash, and a query string would be part of the key.
    const QList<QByteArray> first = head.left(head.indexOf("\r\n")).split(' ');
    QString path = first.size() > 1 ? QString::fromUtf8(first[1]) : QString();
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    requests.append(path);

    // A station hides a page set under the same path.
    const auto station = m_stations.constFind(path);
    if (station != m_stations.constEnd()) {
        stream(socket, path, *station, head.toLower().contains("\r\nicy-metadata: 1"));
        return;
    }
    const auto it = m_pages.constFind(path);
    if (it == m_pages.constEnd()) {
        answer(socket, Page { 404, "<html><body>Not here</body></html>", "text/html", {}, 0, false });
        return;
    }
    const Page p = *it;
    // The connection stays open with no reply, and answered does not count it.
    if (p.never)
        return;
    if (p.delayMs > 0) {
        // The client may hang up during the delay, which deletes the socket; the guard then turns
        // null.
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

void LocalWebServer::answer(QTcpSocket* socket, const Page& p)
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
    // Closes only after the pending bytes have been written.
    socket->disconnectFromHost();
}

void LocalWebServer::stream(QTcpSocket* socket, const QString& path, const Station& s, bool metadata)
{
    socket->setProperty("streaming", true);
    QByteArray head = "HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\nicy-name: " + s.name
        + "\r\nicy-genre: Test\r\nicy-br: 128\r\nicy-pub: 0\r\n";
    if (metadata)
        head += "icy-metaint: " + QByteArray::number(kMetaInt) + "\r\n";
    socket->write(head + "\r\n");
    // Only the headers are sent and the connection stays open. The loop below could not advance
    // through an empty MP3, and its modulo would divide by zero.
    if (s.mp3.isEmpty())
        return;

    struct Progress {
        qint64 position = 0; // in the MP3
        qint64 sent = 0; // on this connection
        int sinceMeta = 0;
    };
    auto progress = std::make_shared<Progress>();
    // As a child of the socket, the timer dies with the connection.
    auto* timer = new QTimer(socket);
    QObject::connect(timer, &QTimer::timeout, socket, [this, socket, timer, path, s, metadata, progress] {
        // About 128 kbit/s, 1600 bytes every 100 ms, well ahead at first to fill the buffers.
        qint64 budget = progress->sent < 64000 ? 16000 : 1600;
        // The last chunk is cut to end exactly at the length: with 1200 bytes left, a budget of
        // 1600 becomes 1200.
        if (s.length >= 0)
            budget = std::min(budget, s.length - progress->sent);
        while (budget > 0) {
            qint64 n = std::min(budget, s.mp3.size() - progress->position);
            // A write must stop where metadata is due. A first budget of 16000 goes out as 8192
            // bytes, the metadata, then 7808; the next tick sends 384 before the next metadata.
            // The end of the MP3 splits a write in the same way.
            if (metadata)
                n = std::min<qint64>(n, kMetaInt - progress->sinceMeta);
            socket->write(s.mp3.mid(progress->position, n));
            progress->position = (progress->position + n) % s.mp3.size();
            progress->sinceMeta += int(n);
            progress->sent += n;
            m_sent[path] += n;
            budget -= n;
            if (metadata && progress->sinceMeta == kMetaInt) {
                QByteArray title = "StreamTitle='" + s.name + "';";
                // The metadata is preceded by one byte giving its length in units of 16. The
                // default name makes a title of 30 bytes, hence 2 blocks, padded with zeros to 32.
                // These bytes count towards neither sent nor length.
                const int blocks = int((title.size() + 15) / 16);
                title = title.leftJustified(blocks * 16, '\0');
                socket->write(QByteArray(1, char(blocks)) + title);
                progress->sinceMeta = 0;
            }
        }
        if (s.length >= 0 && progress->sent >= s.length) {
            timer->stop();
            if (s.closeAtEnd)
                socket->disconnectFromHost();
        }
    });
    timer->start(100);
}
