/*
 * Starts two processes in a fixed order, a D-Bus daemon and then the Python mock pointed at it,
 * and connects this process to the same bus. The constructor returns once the NetworkManager name
 * is registered or once something failed, and error() tells which. After that the methods talk to
 * the mock through ordinary D-Bus calls: addConnection yields an object path, which
 * makeNeverComeUp takes. Dialing code under test gets the connection from bus().
 */
#pragma once

// A private bus with python3-dbusmock's NetworkManager on it, standing in for the system bus.
// Each test gets its own.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <string>

// A test must see an empty error() before using the other methods, since a constructor that gives
// up early leaves the connection unusable.
class NetworkManagerMock {
public:
    using SettingsMap = QMap<QString, QVariantMap>;

    NetworkManagerMock()
    {
        // QtDBus can only send the nested map in addConnection once its type is registered.
        qDBusRegisterMetaType<SettingsMap>();
        m_bus.setProgram(QStringLiteral("dbus-daemon"));
        // The daemon prints its address on standard output, which is read back below. With
        // --nofork it stays the direct child process, so the destructor can stop it.
        m_bus.setArguments(
            { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                QStringLiteral("--address=unix:path=") + m_dir.filePath(QStringLiteral("bus")) });
        m_bus.start();
        // Two separate waits: the process must be running, and it must have printed its address,
        // before readLine has anything to return.
        if (!m_bus.waitForStarted(5000) || !m_bus.waitForReadyRead(5000)) {
            m_error = "dbus-daemon did not start";
            return;
        }
        m_address = QString::fromUtf8(m_bus.readLine().trimmed());
        // The variable is set for the mock's process alone; the test's own environment stays as it
        // is.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
        m_mock.setProcessEnvironment(env);
        // Error output is merged so that a Python failure ends up in the message built below.
        m_mock.setProcessChannelMode(QProcess::MergedChannels);
        m_mock.start(QStringLiteral("/usr/bin/python3"),
            { QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                QStringLiteral("networkmanager") });
        if (!m_mock.waitForStarted(5000)) {
            m_error = "python3-dbusmock did not start";
            return;
        }
        m_connection = QDBusConnection::connectToBus(m_address, name());
        // A started process hasn't claimed its bus name yet, so the name is polled for up to 20
        // seconds. If Python exits early, the loop ends at once and reports its output.
        QDeadlineTimer deadline(20000);
        while (!m_connection.interface()->isServiceRegistered(
            QStringLiteral("org.freedesktop.NetworkManager"))) {
            if (deadline.hasExpired() || m_mock.state() != QProcess::Running) {
                m_error = "NetworkManager mock never appeared: " + m_mock.readAll().toStdString();
                return;
            }
            QTest::qWait(50);
        }
    }

    ~NetworkManagerMock()
    {
        // The handle held here is released before the named connection is closed. The mock is then
        // stopped before the bus it depends on. Each process gets 3 seconds to end by itself
        // before it is killed, and the second wait collects its exit.
        m_connection = QDBusConnection(QString());
        QDBusConnection::disconnectFromBus(name());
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
    QDBusConnection bus() const { return m_connection; }

    // Adds a stored connection profile; returns its object path.
    QString addConnection(const QString& id, const QString& type)
    {
        // The outer key is the section and the inner map holds its values. A fresh uuid keeps
        // profiles distinct even when their ids are equal.
        SettingsMap settings;
        settings[QStringLiteral("connection")]
            = QVariantMap { { QStringLiteral("id"), id }, { QStringLiteral("type"), type },
                  { QStringLiteral("uuid"), QUuid::createUuid().toString(QUuid::WithoutBraces) } };
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.NetworkManager"),
            QStringLiteral("/org/freedesktop/NetworkManager/Settings"),
            QStringLiteral("org.freedesktop.NetworkManager.Settings"), QStringLiteral("AddConnection"));
        call << QVariant::fromValue(settings);
        const QDBusMessage reply = m_connection.call(call);
        // An empty path tells the caller that the profile wasn't added.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return QString();
        return reply.arguments().at(0).value<QDBusObjectPath>().path();
    }

    // From now on, activating the connection at `path` leaves it activating for ever.
    bool makeNeverComeUp(const QString& path)
    {
        // Python code that the mock runs in place of ActivateConnection. For the given path it
        // adds an active connection that nothing moves on, and returns it, so the request itself
        // succeeds. Other paths still go to the template's own activation. The code names a single
        // path.
        const QString code = QStringLiteral(
            "if args[0] == '%1':\n"
            "    ret = dbus.ObjectPath(self.AddActiveConnection([], args[0], '/', 'stuck', dbus.UInt32(1)))\n"
            "else:\n"
            "    ret = self.activate_connection(self, args[0], args[1], args[2])\n")
                                 .arg(path);
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.NetworkManager"),
            QStringLiteral("/org/freedesktop/NetworkManager"), QStringLiteral("org.freedesktop.DBus.Mock"),
            QStringLiteral("AddMethod"));
        // "ooo" declares three object paths as input, which the code reads as args[0] to args[2],
        // and "o" one as the result.
        call << QStringLiteral("org.freedesktop.NetworkManager") << QStringLiteral("ActivateConnection")
             << QStringLiteral("ooo") << QStringLiteral("o") << code;
        return m_connection.call(call).type() == QDBusMessage::ReplyMessage;
    }

    // The active connections NetworkManager lists.
    int activeConnections() const
    {
        QDBusMessage get = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.NetworkManager"),
            QStringLiteral("/org/freedesktop/NetworkManager"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << QStringLiteral("org.freedesktop.NetworkManager") << QStringLiteral("ActiveConnections");
        const QDBusMessage reply = m_connection.call(get);
        // A negative result keeps a failed call apart from an empty list, which gives 0.
        if (reply.type() != QDBusMessage::ReplyMessage)
            return -1;
        // The property arrives as an array inside a variant. QtDBus leaves it undecoded, so it has
        // to be streamed into a typed list.
        const QDBusArgument arg
            = reply.arguments().at(0).value<QDBusVariant>().variant().value<QDBusArgument>();
        QList<QDBusObjectPath> paths;
        arg >> paths;
        return static_cast<int>(paths.size());
    }

private:
    // Contains the bus address, so two mocks in one process don't share a connection. The
    // constructor and destructor must get the same name, so m_address mustn't change after
    // connecting.
    QString name() const { return QStringLiteral("nm-mock-") + m_address; }

    // Declared before the processes, so the folder with the bus socket is removed after they are
    // gone.
    QTemporaryDir m_dir;
    QProcess m_bus;
    QProcess m_mock;
    QString m_address;
    // An unconnected placeholder until the bus address is known.
    QDBusConnection m_connection { QString() };
    std::string m_error;
};
