/*
 * Lets a test store connection profiles in the mocked NetworkManager, make one of them stall, and
 * count the active connections. Adding and counting are blocking calls over bus(), so their result
 * is known on return. Failures come back as an empty path, false or -1, which the caller has to
 * check.
 */
#pragma once

// python3-dbusmock's NetworkManager on a private bus of the test's own, standing in for the
// system bus.
#include "support/private_bus_mock.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QUuid>

class NetworkManagerMock : public PrivateBusMock {
public:
    using SettingsMap = QMap<QString, QVariantMap>;

    NetworkManagerMock()
        : PrivateBusMock(QStringLiteral("networkmanager"), QStringLiteral("org.freedesktop.NetworkManager"))
    {
        // QtDBus can marshal the nested map in AddConnection only once its type is registered.
        qDBusRegisterMetaType<SettingsMap>();
    }

    // The connection the code under test is given.
    QDBusConnection bus() { return connection(QStringLiteral("nm")); }

    // Adds a stored connection profile; returns its object path.
    QString addConnection(const QString& id, const QString& type)
    {
        SettingsMap settings;
        // A fresh UUID keeps two profiles with the same id and type apart.
        settings[QStringLiteral("connection")]
            = QVariantMap { { QStringLiteral("id"), id }, { QStringLiteral("type"), type },
                  { QStringLiteral("uuid"), QUuid::createUuid().toString(QUuid::WithoutBraces) } };
        QDBusMessage call = QDBusMessage::createMethodCall(service(),
            QStringLiteral("/org/freedesktop/NetworkManager/Settings"),
            QStringLiteral("org.freedesktop.NetworkManager.Settings"), QStringLiteral("AddConnection"));
        call << QVariant::fromValue(settings);
        const QDBusMessage reply = bus().call(call);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return QString();
        return reply.arguments().at(0).value<QDBusObjectPath>().path();
    }

    // From now on, activating the connection at `path` leaves it activating for ever.
    bool makeNeverComeUp(const QString& path)
    {
        // Python body run by the mock, with the path put in for %1. Other paths go on to the
        // template's own activation, so they still come up. Each body knows a single path.
        const QString code = QStringLiteral(
            "if args[0] == '%1':\n"
            "    ret = dbus.ObjectPath(self.AddActiveConnection([], args[0], '/', 'stuck', dbus.UInt32(1)))\n"
            "else:\n"
            "    ret = self.activate_connection(self, args[0], args[1], args[2])\n")
                                 .arg(path);
        // Takes three object paths and returns one, the new active connection's.
        return addMethod(kPath, service(), QStringLiteral("ActivateConnection"), QStringLiteral("ooo"),
            QStringLiteral("o"), code);
    }

    // The active connections NetworkManager lists.
    int activeConnections()
    {
        QDBusMessage get = QDBusMessage::createMethodCall(
            service(), kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << service() << QStringLiteral("ActiveConnections");
        const QDBusMessage reply = bus().call(get);
        // -1 keeps a failed call apart from 0, which means that none is active.
        if (reply.type() != QDBusMessage::ReplyMessage)
            return -1;
        // The property is wrapped in a variant, and its array of paths is read out through a
        // QDBusArgument.
        const QDBusArgument arg
            = reply.arguments().at(0).value<QDBusVariant>().variant().value<QDBusArgument>();
        QList<QDBusObjectPath> paths;
        arg >> paths;
        return static_cast<int>(paths.size());
    }

private:
    inline static const QString kPath = QStringLiteral("/org/freedesktop/NetworkManager");
};
