/*
 * A LogindMock starts a dbus-daemon of its own, reads the address it prints, starts the Python
 * mock against that address and waits until the logind name appears on the bus. Tests then steer
 * the mock by D-Bus calls, and learn what the tested code did from the mock's log file and its
 * list of inhibitors. The constructor reports failure through error() alone, so check that it is
 * empty before using anything else. The waiting helpers poll with QTest::qWait, which keeps the
 * test's event loop running meanwhile.
 */
#pragma once

// A private bus with python3-dbusmock's logind on it, standing in for the system bus. Each test
// gets its own, so tests running side by side never share a logind.
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <string>

namespace testsupport {

inline const QString kPython = QStringLiteral("/usr/bin/python3");

class LogindMock {
public:
    explicit LogindMock(const QByteArray& parametersJson = "{}")
    {
        m_bus.setProgram(QStringLiteral("dbus-daemon"));
        // The daemon stays in the foreground so that QProcess owns the real process and can end
        // it. Its address goes to standard output, where the constructor reads it as the first
        // line.
        m_bus.setArguments(
            { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                QStringLiteral("--address=unix:path=") + m_dir.filePath(QStringLiteral("bus")) });
        m_bus.start();
        if (!m_bus.waitForStarted(5000) || !m_bus.waitForReadyRead(5000)) {
            m_error = "dbus-daemon did not start";
            return;
        }
        m_address = QString::fromUtf8(m_bus.readLine().trimmed());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The address is set in the child's environment only. The test process keeps its own
        // system bus setting and has to hand address() or connection() to the code under test.
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
        m_mock.setProcessEnvironment(env);
        // With both channels merged, a Python traceback ends up in the error text below.
        m_mock.setProcessChannelMode(QProcess::MergedChannels);
        m_mock.start(kPython,
            { QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                QStringLiteral("logind"), QStringLiteral("-l"), logPath(), QStringLiteral("-p"),
                QString::fromUtf8(parametersJson) });
        if (!m_mock.waitForStarted(5000)) {
            m_error = "python3-dbusmock did not start";
            return;
        }
        QDBusConnection probe = connection(QStringLiteral("probe"));
        QDeadlineTimer deadline(20000);
        // A started process is not yet a usable logind: Python still has to load the template and
        // claim the name. The loop also ends when the mock exits early, so a bad parameter does
        // not cost the full 20 seconds.
        while (!probe.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.login1"))) {
            if (deadline.hasExpired() || m_mock.state() != QProcess::Running) {
                m_error = "logind mock never appeared: " + m_mock.readAll().toStdString();
                return;
            }
            QTest::qWait(50);
        }
    }

    ~LogindMock()
    {
        // Qt keeps named connections in a table of its own, so they would outlive this object. A
        // name may be listed several times, and disconnecting it again does nothing.
        for (const QString& name : m_connections)
            QDBusConnection::disconnectFromBus(name);
        // The mock goes before the bus it is connected to. Each process gets 3 seconds to end by
        // itself before it is killed.
        for (QProcess* p : { &m_mock, &m_bus }) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(3000))
                    p->kill();
                p->waitForFinished(1000);
            }
        }
    }

    const std::string& error() const { return m_error; }
    QString address() const { return m_address; }

    QDBusConnection connection(const QString& role)
    {
        // The address makes the name unique to this mock. Asking for the same role again returns
        // the existing connection, which is how the helpers below share "probe"; use different
        // roles for clients that must look separate on the bus.
        const QString name = QStringLiteral("test-") + role + QLatin1Char('-') + m_address;
        m_connections << name;
        return QDBusConnection::connectToBus(m_address, name);
    }

    // The calls the mock received, one "Method args" per line.
    QStringList calls() const
    {
        QFile file(logPath());
        QStringList lines;
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        for (const QByteArray& line : file.readAll().split('\n')) {
            // The text up to the first blank is the time stamp and is cut off: "12.5 Inhibit x"
            // becomes "Inhibit x". The empty piece after the last line break has no blank and is
            // skipped.
            const int blank = line.indexOf(' ');
            if (blank > 0)
                lines << QString::fromUtf8(line.mid(blank + 1));
        }
        return lines;
    }

    QStringList inhibitors()
    {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
            QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
            QStringLiteral("ListInhibitors"));
        const QDBusMessage reply = connection(QStringLiteral("probe")).call(call);
        QStringList list;
        // A failed call gives a list that is not empty, so waitForNoInhibitors cannot mistake it
        // for success.
        if (reply.type() != QDBusMessage::ReplyMessage)
            return { QStringLiteral("<error>") };
        const QDBusArgument arg = reply.arguments().at(0).value<QDBusArgument>();
        arg.beginArray();
        while (!arg.atEnd()) {
            QString what, who, why, mode;
            uint uid = 0, pid = 0;
            arg.beginStructure();
            // The fields have to be read in the order of the reply, four strings and then two
            // numbers, even though only what and mode are kept, as in "sleep delay".
            arg >> what >> who >> why >> mode >> uid >> pid;
            arg.endStructure();
            list << what + QLatin1Char(' ') + mode;
        }
        arg.endArray();
        return list;
    }

    // Waits until the mock has dropped every inhibitor (it notices a closed descriptor on its
    // own loop) or the deadline passes.
    bool waitForNoInhibitors()
    {
        QDeadlineTimer deadline(10000);
        while (!inhibitors().isEmpty()) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(20);
        }
        return true;
    }

    void emitPrepareForSleep(bool start)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
            QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.DBus.Mock"),
            QStringLiteral("EmitSignal"));
        // EmitSignal takes the interface, the signal name, the signature and then the arguments.
        // The signature "b" announces the single flag, which is true before sleep and false after
        // waking.
        call << QStringLiteral("org.freedesktop.login1.Manager") << QStringLiteral("PrepareForSleep")
             << QStringLiteral("b") << QVariantList { QVariant::fromValue(QDBusVariant(start)) };
        connection(QStringLiteral("probe")).call(call);
    }

    // Replaces one of the mock's logind methods with Python code (dbusmock's AddMethod).
    bool replaceMethod(
        const QString& name, const QString& inSignature, const QString& outSignature, const QString& code)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
            QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.DBus.Mock"),
            QStringLiteral("AddMethod"));
        call << QStringLiteral("org.freedesktop.login1.Manager") << name << inSignature << outSignature
             << code;
        // False means that the mock did not accept the new method, in which case the test would go
        // on with the old one; check the result.
        return connection(QStringLiteral("probe")).call(call).type() == QDBusMessage::ReplyMessage;
    }

private:
    QString logPath() const { return m_dir.filePath(QStringLiteral("calls.log")); }

    // Declared first and so destroyed last: the bus socket and the call log are in this folder,
    // and both processes have been stopped by the time it is deleted.
    QTemporaryDir m_dir;
    QProcess m_bus;
    QProcess m_mock;
    QString m_address;
    QStringList m_connections;
    std::string m_error;
};

// The call must match a whole line of calls(), arguments included; a method name alone matches
// only a call without arguments. The log is read from its beginning each time, so a call made
// before the wait counts as well.
inline bool waitForCall(const LogindMock& mock, const QString& call)
{
    QDeadlineTimer deadline(10000);
    while (!mock.calls().contains(call)) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

} // namespace testsupport

using testsupport::LogindMock;
using testsupport::waitForCall;
