/*
 * Runs a D-Bus daemon of its own with a python-dbusmock template on it, so that tests can talk to
 * a mocked service without the machine's real buses. The constructor starts the daemon, reads its
 * address, starts the mock and waits for the service name; on failure it sets m_error and returns
 * early. Tests then connect by role, read the mock's log to see which calls arrived, and reshape
 * the mock through its own interface.
 */
#include "support/private_bus_mock.h"

#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QFile>
#include <QTest>

namespace {

// Debian's Python, which has python3-dbusmock (the first python3 on PATH may not).
const QString kPython = QStringLiteral("/usr/bin/python3");
constexpr int kStartMs = 20000;

// Asks the process to quit and kills it if it is still running after 3 seconds.
void end(QProcess& p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(1000);
    }
}

} // namespace

PrivateBusMock::PrivateBusMock(
    const QString& templateName, const QString& service, const QByteArray& parametersJson)
    : m_service(service)
{
    m_bus.setProgram(QStringLiteral("dbus-daemon"));
    // The daemon prints its address on standard output, where it is read below. Without --nofork
    // it would detach, and QProcess could no longer end it.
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
    // Set for the mock's process alone; the test process reaches the bus through connection()
    // instead.
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
    m_mock.setProcessEnvironment(env);
    // Merged so that the error text below includes what Python writes to standard error.
    m_mock.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments { QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
        templateName, QStringLiteral("-l"), logPath() };
    if (!parametersJson.isEmpty())
        arguments << QStringLiteral("-p") << QString::fromUtf8(parametersJson);
    m_mock.start(kPython, arguments);
    if (!m_mock.waitForStarted(5000)) {
        m_error = "python3-dbusmock did not start";
        return;
    }
    QDBusConnection probe = connection(QStringLiteral("probe"));
    QDeadlineTimer deadline(kStartMs);
    // A started process is not yet a ready service, so wait for its name on the bus, and give up
    // early if the mock has exited.
    while (!probe.interface()->isServiceRegistered(service)) {
        if (deadline.hasExpired() || m_mock.state() != QProcess::Running) {
            m_error = templateName.toStdString() + " mock never appeared: " + m_mock.readAll().toStdString();
            return;
        }
        QTest::qWait(50);
    }
}

PrivateBusMock::~PrivateBusMock()
{
    for (const QString& name : std::as_const(m_connections))
        QDBusConnection::disconnectFromBus(name);
    // The mock goes before the bus it is connected to.
    end(m_mock);
    end(m_bus);
}

QDBusConnection PrivateBusMock::connection(const QString& role)
{
    // The address in the name keeps two mocks in one process from sharing a connection; asking for
    // the same role again yields the same one.
    const QString name = QStringLiteral("test-") + role + QLatin1Char('-') + m_address;
    if (!m_connections.contains(name))
        m_connections << name;
    return QDBusConnection::connectToBus(m_address, name);
}

QStringList PrivateBusMock::calls() const
{
    QFile file(logPath());
    QStringList lines;
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    // "<time> Method args" per line.
    for (const QByteArray& line : file.readAll().split('\n')) {
        // "12.5 GetAll x" becomes "GetAll x"; lines without a blank, such as the empty one after
        // the last newline, are skipped.
        const qsizetype blank = line.indexOf(' ');
        if (blank > 0)
            lines << QString::fromUtf8(line.mid(blank + 1));
    }
    return lines;
}

bool PrivateBusMock::waitForCall(const QString& call, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    // The whole line must match, arguments included. The log is read from its start, so a call
    // made earlier satisfies the wait at once.
    while (!calls().contains(call)) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

QDBusMessage PrivateBusMock::mockCall(
    const QString& path, const QString& method, const QVariantList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        m_service, path, QStringLiteral("org.freedesktop.DBus.Mock"), method);
    call.setArguments(arguments);
    return connection(QStringLiteral("probe")).call(call);
}

bool PrivateBusMock::addMethod(const QString& path, const QString& interface, const QString& name,
    const QString& inSignature, const QString& outSignature, const QString& code)
{
    // An error reply, or none in time, gives false.
    return mockCall(path, QStringLiteral("AddMethod"), { interface, name, inSignature, outSignature, code })
               .type()
        == QDBusMessage::ReplyMessage;
}
