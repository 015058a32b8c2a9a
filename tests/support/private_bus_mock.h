#pragma once

// A private D-Bus bus (a dbus-daemon of its own) with one of python3-dbusmock's templates on
// it, standing in for the system bus: each test gets its own, so tests running side by side
// never share a service. The template's mock logs every call it gets; both processes are ended
// by their pids. A mock of one service derives from it and adds that service's calls.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

#include <string>

class PrivateBusMock {
public:
    PrivateBusMock(const PrivateBusMock&) = delete;
    PrivateBusMock& operator=(const PrivateBusMock&) = delete;

    // Why the bus or the mock is not there; empty when both are.
    const std::string& error() const { return m_error; }
    // The bus's address, for DBUS_SYSTEM_BUS_ADDRESS of a program that is to use it.
    QString address() const { return m_address; }
    // A connection of the test's own to the bus, named for its role ("probe", "program").
    QDBusConnection connection(const QString& role);
    // The calls the mock received, one "Method args" per line.
    QStringList calls() const;
    // Waits (the event loop running) until the mock received `call`.
    bool waitForCall(const QString& call, int timeoutMs = 10000) const;

protected:
    // Starts the bus and dbusmock's `templateName` with the template's parameters (JSON), and
    // waits until `service` is on the bus.
    PrivateBusMock(
        const QString& templateName, const QString& service, const QByteArray& parametersJson = {});
    ~PrivateBusMock();

    // Calls `method` of the mock's own interface (org.freedesktop.DBus.Mock) on the object at
    // `path` of the service; the reply.
    QDBusMessage mockCall(const QString& path, const QString& method, const QVariantList& arguments);
    // Adds a method to an interface of the object at `path`, or replaces one (dbusmock's
    // AddMethod): `code` is Python, with `args` and `self`, that sets `ret`.
    bool addMethod(const QString& path, const QString& interface, const QString& name,
        const QString& inSignature, const QString& outSignature, const QString& code);
    const QString& service() const { return m_service; }

private:
    QString logPath() const { return m_dir.filePath(QStringLiteral("calls.log")); }

    QString m_service;
    QTemporaryDir m_dir;
    QProcess m_bus;
    QProcess m_mock;
    QString m_address;
    QStringList m_connections;
    std::string m_error;
};
