#pragma once

#include "platform/dial_up.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

// Dial-up and mobile connections through NetworkManager over D-Bus, asynchronously. A dial
// activates the connection and answers when it is activated, deactivated, or the time is up.
class NetworkManagerDialUp final : public QObject, public DialUpService {
    Q_OBJECT
    Q_DISABLE_COPY(NetworkManagerDialUp)

public:
    explicit NetworkManagerDialUp(
        const QDBusConnection& bus, int dialTimeoutMs = 90000, QObject* parent = nullptr);
    // The system bus, where NetworkManager is.
    static QDBusConnection systemBus();

    void dial(const QString& profile, std::function<void(bool ok)> done) override;
    void listDialUpConnections(std::function<void(const QStringList& names)> done) override;

private slots:
    void activeStateChanged(uint state, uint reason);
    void activePropertiesChanged(
        const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    void chooseFrom(const QStringList& paths, int index);
    void activate(const QString& connectionPath);
    void watch(const QString& activePath);
    void finish(bool ok);

    QDBusConnection m_bus;
    int m_timeoutMs;
    quint64 m_generation = 0;
    QString m_profile;
    QString m_activePath;
    std::function<void(bool)> m_done;
};
