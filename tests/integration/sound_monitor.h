#pragma once

// What a private sound server plays, heard on its null sink's monitor: the test environment's
// (PULSE_SERVER) or a test's own. Used by the sound integration tests only; they refuse to run
// against any other server.

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace sound_test {

// The private daemon's address, or an explanation of why this is not the private daemon.
inline bool privateSoundServer(QString* why)
{
    const QString server = qEnvironmentVariable("PULSE_SERVER");
    const QString runtime = qEnvironmentVariable("SOLVANE_TEST_RUNTIME");
    if (runtime.isEmpty() || server.isEmpty() || !server.contains(runtime)) {
        *why = QStringLiteral("PULSE_SERVER (%1) does not point into SOLVANE_TEST_RUNTIME (%2): run the "
                              "tests through scripts/test.sh, never against a user's own sound server")
                   .arg(server, runtime);
        return false;
    }
    const QString home = qEnvironmentVariable("HOME");
    if (!home.startsWith(runtime)) {
        *why = QStringLiteral("HOME (%1) is not the test home under %2: ALSA would reach the user's mixer")
                   .arg(home, runtime);
        return false;
    }
    return true;
}

// Runs pactl against the private daemon (or the server at `server`) and returns its output.
inline QString pactl(const QStringList& args, const QString& server = {})
{
    QProcess p;
    p.start(QStringLiteral("pactl"),
        server.isEmpty() ? args : QStringList { QStringLiteral("-s"), server } + args);
    if (!p.waitForFinished(10000))
        return QStringLiteral("<pactl timed out>");
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// The streams a process has open on the private daemon, or on the server at `server` (sink
// inputs of its clients, on any sink).
inline int streamsOf(qint64 pid, const QString& server = {})
{
    return pactl({ QStringLiteral("list"), QStringLiteral("sink-inputs") }, server)
        .count(QStringLiteral("application.process.id = \"%1\"").arg(pid));
}

// A null sink of the private daemon for one test program, so that tests running side by side
// (and changing volumes) do not hear or mute each other. Removed again at the end.
class PrivateSink {
public:
    explicit PrivateSink(const QString& stem)
        : m_name(QStringLiteral("%1_%2").arg(stem).arg(QCoreApplication::applicationPid()))
    {
        m_module = pactl({ QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
            QStringLiteral("sink_name=") + m_name });
    }
    ~PrivateSink()
    {
        if (loaded())
            pactl({ QStringLiteral("unload-module"), m_module });
    }
    bool loaded() const
    {
        bool ok = false;
        m_module.toInt(&ok);
        return ok;
    }
    QString name() const { return m_name; }

    // Makes the sink ALSA's "default" device of this process, so that the mixer opened there
    // sets this sink's volume, not the shared default sink's. Call before the mixer is opened.
    // The system's ALSA settings make the server's default sink "default" after any ~/.asoundrc
    // has been read, so this process reads a configuration of its own only.
    bool routeAlsaDefault()
    {
        if (!loaded() || !m_alsaDir.isValid())
            return false;
        const QString path = m_alsaDir.filePath(QStringLiteral("asound.conf"));
        QFile rc(path);
        if (!rc.open(QIODevice::WriteOnly))
            return false;
        rc.write(
            QStringLiteral("pcm.!default { type pulse device %1 }\nctl.!default { type pulse device %1 }\n")
                .arg(m_name)
                .toUtf8());
        rc.close();
        qputenv("ALSA_CONFIG_PATH", QFile::encodeName(path));
        return true;
    }

private:
    QString m_name;
    QString m_module;
    QTemporaryDir m_alsaDir { qEnvironmentVariable("SOLVANE_TEST_RUNTIME") + QStringLiteral("/alsa-XXXXXX") };
};

// Keeps recording the monitor of a sink as 16-bit mono at 8 kHz.
class Monitor {
public:
    static constexpr int kRate = 8000;

    // Listens on `sink` of the private daemon, or of the server at `server`.
    explicit Monitor(const QString& sink, const QString& server = {})
    {
        m_parec.setProcessChannelMode(QProcess::SeparateChannels);
        QStringList args { QStringLiteral("-d"), sink + QStringLiteral(".monitor"), QStringLiteral("--raw"),
            QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(kRate),
            QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=20") };
        if (!server.isEmpty())
            args << QStringLiteral("-s") << server;
        m_parec.start(QStringLiteral("parec"), args);
        m_started = m_parec.waitForStarted(5000);
    }

    ~Monitor()
    {
        m_parec.kill();
        m_parec.waitForFinished(2000);
    }
    bool started() const { return m_started; }

    // RMS of the next `ms` milliseconds of the monitor (0..32768), the event loop running.
    double rmsOver(int ms)
    {
        drain();
        const qsizetype from = m_data.size();
        const qsizetype wanted = from + qsizetype(ms) * kRate / 1000 * 2;
        QDeadlineTimer deadline(ms + 3000);
        while (m_data.size() < wanted && !deadline.hasExpired())
            pump();
        return rms(m_data.mid(from, wanted - from));
    }

    // Waits until a stretch of windowMs louder than `level` is heard; the time it took, or -1.
    qint64 waitForSound(int timeoutMs, double level = 300, int windowMs = 100)
    {
        QElapsedTimer t;
        t.start();
        drain();
        qsizetype at = m_data.size();
        while (t.elapsed() < timeoutMs) {
            pump();
            const qsizetype window = qsizetype(kRate) * windowMs / 1000 * 2;
            while (m_data.size() - at >= window) {
                if (rms(m_data.mid(at, window)) > level)
                    return t.elapsed();
                at += window / 2;
            }
        }
        return -1;
    }

    // Waits until a whole window of windowMs is quieter than `level`, for at most timeoutMs:
    // what the sound server still holds in its buffers when a sound is stopped drains first.
    bool fallsQuiet(int timeoutMs, double level, int windowMs)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            if (rmsOver(windowMs) < level)
                return true;
        }
        return false;
    }

    // Waits until `pred` holds, the event loop running.
    static bool waitFor(const std::function<bool()>& pred, int timeoutMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!pred() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        return pred();
    }

private:
    void pump()
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        m_parec.waitForReadyRead(10);
        m_data += m_parec.readAllStandardOutput();
    }

public:
    // Throws away what is buffered so that measures start now.
    void drain()
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        m_data += m_parec.readAllStandardOutput();
        m_data = m_data.right(m_data.size() % 2); // keep the samples aligned
    }
    static double rms(const QByteArray& bytes)
    {
        const qsizetype n = bytes.size() / 2;
        if (n == 0)
            return 0;
        const auto* s = reinterpret_cast<const qint16*>(bytes.constData());
        double sum = 0;
        for (qsizetype i = 0; i < n; ++i)
            sum += double(s[i]) * double(s[i]);
        return std::sqrt(sum / double(n));
    }

    QProcess m_parec;
    QByteArray m_data;
    bool m_started = false;
};

// The private sound server answers and the test's null sink is on it; the reason when not.
inline ::testing::AssertionResult sinkReady(const PrivateSink* sink)
{
    QString why;
    if (!privateSoundServer(&why))
        return ::testing::AssertionFailure() << why.toStdString();
    if (!sink || !sink->loaded())
        return ::testing::AssertionFailure() << "could not add a null sink to the private sound server";
    return ::testing::AssertionSuccess();
}

} // namespace sound_test
