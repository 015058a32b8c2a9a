#pragma once

// The built program rung at a wake-up minute with a sound server of the test's own (or none):
// a private PulseAudio daemon that the test starts, kills and starts again by its pid, a private
// X display whose bells the test counts, and the program started the way a desktop starts it.

#include "core/app_state.h"
#include "core/ole_date.h"
#include "core/settings_store.h"
#include "integration/built_program.h"
#include "integration/sound_monitor.h"
#include "support/temp_program_folder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <functional>
#include <memory>

namespace sound_test {

// A PulseAudio daemon of the test's own with one null sink, its default; never the user's.
class PrivatePulse {
public:
    explicit PrivatePulse(const QString& sink)
        : m_sink(sink)
    {
    }
    ~PrivatePulse() { kill(); }
    QString address() const { return QStringLiteral("unix:") + m_dir.filePath(QStringLiteral("native")); }
    QString sink() const { return m_sink; }

    // Starts the daemon (again, on the same socket and sink) and waits until it answers.
    bool start(QString* why)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_dir.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
        // The test's own session bus already has a daemon's name on it.
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.remove(QStringLiteral("DISPLAY"));
        m_daemon = std::make_unique<QProcess>();
        m_daemon->setProcessEnvironment(env);
        m_daemon->setProcessChannelMode(QProcess::MergedChannels);
        m_daemon->start(QStringLiteral("pulseaudio"),
            { QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                QStringLiteral("--use-pid-file=no"), QStringLiteral("--system=false"), QStringLiteral("-n"),
                QStringLiteral("--load=module-native-protocol-unix socket=%1 auth-anonymous=1")
                    .arg(m_dir.filePath(QStringLiteral("native"))),
                QStringLiteral("--load=module-null-sink sink_name=%1").arg(m_sink) });
        if (!m_daemon->waitForStarted(10000)) {
            *why = QStringLiteral("pulseaudio did not start");
            return false;
        }
        const bool up = Monitor::waitFor([this] { return answers(); }, 15000);
        if (!up)
            *why = QStringLiteral("the private pulseaudio does not answer: ")
                + QString::fromLocal8Bit(m_daemon->readAll());
        return up;
    }
    // Ends the daemon at once, as a crash would.
    void kill()
    {
        if (m_daemon && m_daemon->state() != QProcess::NotRunning) {
            m_daemon->kill();
            m_daemon->waitForFinished(10000);
        }
    }
    bool answers() const
    {
        QProcess p;
        p.start(QStringLiteral("pactl"), { QStringLiteral("-s"), address(), QStringLiteral("info") });
        return p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    // Listens on the daemon's sink.
    std::unique_ptr<Monitor> monitor() const
    {
        const QByteArray before = qgetenv("PULSE_SERVER");
        qputenv("PULSE_SERVER", address().toLocal8Bit());
        auto m = std::make_unique<Monitor>(m_sink);
        qputenv("PULSE_SERVER", before);
        return m;
    }

private:
    QString m_sink;
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_daemon;
};

// An X display of the test's own, so that the bells counted are the program's.
class PrivateDisplay {
public:
    PrivateDisplay()
    {
        m_server.start(QStringLiteral("Xvfb"),
            { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp") });
        if (!m_server.waitForStarted(10000))
            return;
        Monitor::waitFor([this] { return m_server.canReadLine(); }, 15000);
        const QByteArray number = m_server.readLine().trimmed();
        if (!number.isEmpty())
            m_name = QStringLiteral(":") + QString::fromLatin1(number);
        if (m_name.isEmpty())
            return;
        int op = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
        m_display = XkbOpenDisplay(m_name.toLocal8Bit().constData(), &event, &error, &major, &minor, &op);
        if (!m_display)
            return;
        m_xkbEvent = event;
        XkbSelectEvents(m_display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
        XSync(m_display, False);
    }
    ~PrivateDisplay()
    {
        if (m_display)
            XCloseDisplay(m_display);
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(5000)) {
                m_server.kill();
                m_server.waitForFinished(5000);
            }
        }
    }
    bool ready() const { return m_display != nullptr; }
    QString name() const { return m_name; }
    // The bells rung on the display so far.
    int bells()
    {
        while (m_display && XPending(m_display)) {
            XEvent e;
            XNextEvent(m_display, &e);
            if (e.type == m_xkbEvent && reinterpret_cast<XkbAnyEvent*>(&e)->xkb_type == XkbBellNotify)
                ++m_bells;
        }
        return m_bells;
    }

private:
    QProcess m_server;
    QString m_name;
    Display* m_display = nullptr;
    int m_xkbEvent = 0;
    int m_bells = 0;
};

// The built program with settings whose wake-up time is the next minute (or the one after,
// so that the start has time to finish).
class SoundProgram {
public:
    const QString binary = QStringLiteral(SOLVANE_BINARY_DIR "/app/solvane");
    TempProgramFolder folder;
    QProcess program;
    QDateTime wake;

    ~SoundProgram()
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(10000);
        }
    }

    // Saves a new user's settings with the wake-up time set and `adjust` applied to them.
    void saveSettings(const std::function<void(AppState&)>& adjust)
    {
        folder.installSupplied();
        CreateUser();
        AppState& s = AppState::instance();
        const QDateTime now = QDateTime::currentDateTime();
        wake = now.addSecs(now.time().second() < 40 ? 60 : 120);
        wake.setTime(QTime(wake.time().hour(), wake.time().minute()));
        s.record.dailyWakeTime = OleDate::fromDateTime(wake.date(), wake.time());
        s.settings.FirstTimer = 20;
        s.settings.vDontShow = true;
        if (adjust)
            adjust(s);
        SaveChanges();
    }

    bool start(const QString& display, const QString& pulseServer)
    {
        QProcessEnvironment env = builtProgramEnvironment(display);
        env.insert(QStringLiteral("PULSE_SERVER"), pulseServer);
        program.setProcessEnvironment(env);
        program.start(binary, {});
        return program.waitForStarted(10000);
    }

    // What the program printed (its scroller's lines among it).
    QString said()
    {
        m_said += QString::fromLocal8Bit(program.readAllStandardError());
        return m_said;
    }
    QString log() const { return QString::fromLatin1(folder.read(QStringLiteral("log.txt"))); }
    bool says(const QString& text, int timeoutMs)
    {
        return Monitor::waitFor([&] { return said().contains(text); }, timeoutMs);
    }
    bool logs(const QString& text, int timeoutMs)
    {
        return Monitor::waitFor([&] { return log().contains(text); }, timeoutMs);
    }
    // Waits (the event loop running) until `before` ms ahead of the wake-up minute.
    void waitUntilWake(int beforeMs = 0)
    {
        const qint64 left = QDateTime::currentDateTime().msecsTo(wake) - beforeMs;
        if (left > 0)
            Monitor::waitFor([] { return false; }, int(left));
    }
    // What the program has said since the mark.
    qsizetype mark() { return said().size(); }
    QString saidSince(qsizetype at) { return said().mid(at); }
    std::string report() { return QString(said() + QStringLiteral("\n--- log:\n") + log()).toStdString(); }

private:
    QString m_said;
};

} // namespace sound_test

// Xlib's short macro names would clash with the test code below the include.
#undef None
#undef Bool
#undef Status
#undef Always
#undef Success
#undef True
#undef False
#undef KeyPress
#undef KeyRelease
#undef FocusIn
#undef FocusOut
#undef FontChange
#undef Expose
#undef CursorShape
#undef Unsorted
