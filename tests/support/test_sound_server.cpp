/*
 * Runs a pulseaudio daemon whose home, runtime folder, log and socket all lie in one temporary
 * folder. start() launches it and polls answers() until pactl gets a reply, the daemon ends or 15
 * seconds pass. The socket path and the sink name stay the same for the object's life, so
 * address() remains valid through a kill() and a new start().
 */
#include "support/test_sound_server.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace {

constexpr int kStartMs = 15000;
constexpr int kEndMs = 10000;

} // namespace

TestSoundServer::TestSoundServer(const QString& sink)
    : m_sink(sink)
{
    // What it says goes to a file: a pipe nobody reads would stop it once full.
    m_daemon.setProcessChannelMode(QProcess::MergedChannels);
    // Append keeps the output of an earlier run when the daemon is started again after kill().
    m_daemon.setStandardOutputFile(m_dir.filePath(QStringLiteral("pulseaudio.log")), QIODevice::Append);
}

TestSoundServer::~TestSoundServer()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    // The daemon gets 10 seconds to end by itself before kill(). It is ended here, while the
    // folder with its socket and log still exists.
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(kEndMs))
        kill();
}

QString TestSoundServer::address() const
{
    return QStringLiteral("unix:") + m_dir.filePath(QStringLiteral("native"));
}

bool TestSoundServer::start(QString* why)
{
    if (running())
        return true;
    if (!m_dir.isValid()) {
        *why = QStringLiteral("no folder for the sound server: ") + m_dir.errorString();
        return false;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_dir.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
    // Neither the session bus (the shared server's name is on it) nor a display.
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("PULSE_SERVER"));
    m_daemon.setProcessEnvironment(env);
    // Without daemonizing, the daemon stays the direct child that state() and kill() act on. The
    // idle time of -1 keeps it up with no client, and -n skips the default script, so only the two
    // modules named here are loaded.
    m_daemon.start(QStringLiteral("pulseaudio"),
        { QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
            QStringLiteral("--use-pid-file=no"), QStringLiteral("--system=false"), QStringLiteral("-n"),
            QStringLiteral("--load=module-native-protocol-unix socket=%1 auth-anonymous=1")
                .arg(m_dir.filePath(QStringLiteral("native"))),
            QStringLiteral("--load=module-null-sink sink_name=%1").arg(m_sink) });
    if (!m_daemon.waitForStarted(kStartMs)) {
        *why = QStringLiteral("pulseaudio did not start: ") + m_daemon.errorString();
        return false;
    }
    QDeadlineTimer deadline(kStartMs);
    // A started process does not yet listen on its socket, hence the polling.
    while (!answers()) {
        if (deadline.hasExpired() || m_daemon.state() != QProcess::Running) {
            QFile log(m_dir.filePath(QStringLiteral("pulseaudio.log")));
            *why = QStringLiteral("the test's own pulseaudio does not answer: ")
                + QString::fromLocal8Bit(log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray());
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

void TestSoundServer::kill()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.kill();
    // Without this wait the state could still be Running, and a start() right after would return
    // true without starting anything.
    m_daemon.waitForFinished(kEndMs);
}

bool TestSoundServer::answers() const
{
    QProcess p;
    p.start(QStringLiteral("pactl"), { QStringLiteral("-s"), address(), QStringLiteral("info") });
    // This is false as well when pactl cannot be run. One probe can take 5 seconds, so start() may
    // overrun its deadline by about that much.
    return p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
