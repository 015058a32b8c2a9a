#pragma once

// A PulseAudio daemon of one test's own, with one null sink that is its default: what a program
// started on it plays, and what its mixer sets, reach no other test. The test can kill it, as a
// crash would, and start it again on the same socket. Never the user's own server: it runs with
// a home and runtime folder of its own and listens on a socket in a temporary folder.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class TestSoundServer {
public:
    explicit TestSoundServer(const QString& sink = QStringLiteral("solvane_own"));
    ~TestSoundServer();
    TestSoundServer(const TestSoundServer&) = delete;
    TestSoundServer& operator=(const TestSoundServer&) = delete;

    // Starts the daemon (again, on the same socket and sink) and waits until it answers; true
    // when it runs already.
    bool start(QString* why);
    // Ends it at once (SIGKILL).
    void kill();
    bool running() const { return m_daemon.state() == QProcess::Running; }
    // Whether it answers pactl.
    bool answers() const;
    // Its address for PULSE_SERVER, and its sink.
    QString address() const;
    QString sink() const { return m_sink; }

private:
    QString m_sink;
    QTemporaryDir m_dir;
    QProcess m_daemon;
};
