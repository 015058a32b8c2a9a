#pragma once

// A small HTTP/1.0 server on 127.0.0.1 for the tests: the pages the page machinery fetches and
// the radio stations the players play. A page answers with a status, headers and a body, at
// once, after a delay, or never; a station sends an MP3 round and round at about its bit rate
// with the usual Icy headers (and Icy metadata when the client asks for it), or a set number of
// bytes and then an end or nothing more. Every path not set answers 404. It records the paths
// asked for.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

class LocalWebServer {
public:
    struct Page {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/html";
        QByteArray location; // for redirects
        int delayMs = 0;
        bool never = false;
    };
    struct Station {
        QByteArray mp3; // sent round and round
        QByteArray name = "Solvane Test FM";
        // The bytes sent in all; -1: the station never ends.
        qint64 length = -1;
        // After those bytes: the end of the connection, or nothing at all (a stalled station).
        bool closeAtEnd = true;
    };

    LocalWebServer();
    ~LocalWebServer();
    LocalWebServer(const LocalWebServer&) = delete;
    LocalWebServer& operator=(const LocalWebServer&) = delete;

    bool listening() const { return m_server.isListening(); }
    QString base() const;
    QString url(const QString& path) const { return base() + path; }

    void page(const QString& path, const QByteArray& body, int status = 200);
    void set(const QString& path, const Page& p) { m_pages[path] = p; }
    void redirect(const QString& path, const QString& to);
    void station(const QString& path, const Station& s) { m_stations[path] = s; }

    // The audio bytes sent so far on `path`'s streams.
    qint64 sent(const QString& path) const { return m_sent.value(path); }

    QStringList requests; // the paths asked for, in order
    int answered = 0; // page answers written, delayed ones included

private:
    void accept();
    void read(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Page& p);
    void stream(QTcpSocket* socket, const QString& path, const Station& s, bool metadata);

    QTcpServer m_server;
    QHash<QString, Page> m_pages;
    QHash<QString, Station> m_stations;
    QHash<QString, qint64> m_sent;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<QPointer<QTcpSocket>> m_sockets;
};
