#include "news/auto_connection.h"

#include "core/app_state.h"
#include "core/text_helpers.h"
#include "core/trap.h"
#include "news/news_port.h"
#include "news/page_opener.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFileInfo>
#include <QTimer>

#include <memory>

namespace {

const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kSettingsPath = QStringLiteral("/org/freedesktop/NetworkManager/Settings");
const QString kActiveInterface = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
constexpr uint kActivated = 2;
constexpr uint kDeactivating = 3;
constexpr uint kDeactivated = 4;

using SettingsMap = QMap<QString, QVariantMap>;

bool isDialUpType(const QString& type)
{
    static const QStringList types = { QStringLiteral("ppp"), QStringLiteral("pppoe"), QStringLiteral("gsm"),
        QStringLiteral("cdma"), QStringLiteral("bluetooth") };
    return types.contains(type);
}

}

NetworkManagerDialer::NetworkManagerDialer(const QDBusConnection& bus, int timeoutMs, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
    , m_timeoutMs(timeoutMs)
{
    qDBusRegisterMetaType<SettingsMap>();
}

QDBusConnection NetworkManagerDialer::systemBus()
{
    return QDBusConnection::systemBus();
}

void NetworkManagerDialer::dial(const QString& profile, std::function<void(bool ok)> done)
{
    const quint64 generation = ++m_generation;
    m_done = std::move(done);
    m_profile = profile.trimmed();
    m_activePath.clear();
    if (!m_bus.isConnected()) {
        QTimer::singleShot(0, this, [this, generation] {
            if (generation == m_generation)
                finish(false);
        });
        return;
    }
    QTimer::singleShot(m_timeoutMs, this, [this, generation] {
        if (generation == m_generation)
            finish(false);
    });
    const QDBusMessage list = QDBusMessage::createMethodCall(kService, kSettingsPath,
        QStringLiteral("org.freedesktop.NetworkManager.Settings"), QStringLiteral("ListConnections"));
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(list), this);
    connect(
        watcher, &QDBusPendingCallWatcher::finished, this, [this, generation](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            if (generation != m_generation)
                return;
            const QDBusPendingReply<QList<QDBusObjectPath>> reply = *w;
            if (reply.isError()) {
                finish(false);
                return;
            }
            QStringList paths;
            for (const QDBusObjectPath& p : reply.value())
                paths << p.path();
            chooseFrom(paths, 0);
        });
}

// Reads the connections' settings one after the other, without blocking.
void NetworkManagerDialer::chooseFrom(const QStringList& paths, int index)
{
    if (index >= paths.size()) {
        finish(false); // no such connection: a normal answer, the dial did not work
        return;
    }
    const quint64 generation = m_generation;
    const QDBusMessage get = QDBusMessage::createMethodCall(kService, paths[index],
        QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection"), QStringLiteral("GetSettings"));
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(get), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, generation, paths, index](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            if (generation != m_generation)
                return;
            const QDBusPendingReply<SettingsMap> reply = *w;
            if (!reply.isError()) {
                const QVariantMap connection = reply.value().value(QStringLiteral("connection"));
                const QString id = connection.value(QStringLiteral("id")).toString();
                const QString type = connection.value(QStringLiteral("type")).toString();
                const bool wantDefault = m_profile.isEmpty()
                    || m_profile.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0;
                if (!wantDefault && id == m_profile) {
                    activate(paths[index]);
                    return;
                }
                if (wantDefault && isDialUpType(type)) {
                    activate(paths[index]);
                    return;
                }
            }
            chooseFrom(paths, index + 1);
        });
}

void NetworkManagerDialer::activate(const QString& connectionPath)
{
    const quint64 generation = m_generation;
    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, kManagerPath, kService, QStringLiteral("ActivateConnection"));
    call << QVariant::fromValue(QDBusObjectPath(connectionPath))
         << QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")))
         << QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")));
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(
        watcher, &QDBusPendingCallWatcher::finished, this, [this, generation](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            if (generation != m_generation)
                return;
            const QDBusPendingReply<QDBusObjectPath> reply = *w;
            if (reply.isError()) {
                finish(false);
                return;
            }
            watch(reply.value().path());
        });
}

void NetworkManagerDialer::watch(const QString& activePath)
{
    m_activePath = activePath;
    m_bus.connect(kService, activePath, kActiveInterface, QStringLiteral("StateChanged"), this,
        SLOT(activeStateChanged(uint, uint)));
    m_bus.connect(kService, activePath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"), this,
        SLOT(activePropertiesChanged(QString, QVariantMap, QStringList)));
    // It may be up already.
    const quint64 generation = m_generation;
    QDBusMessage get = QDBusMessage::createMethodCall(
        kService, activePath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kActiveInterface << QStringLiteral("State");
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(get), this);
    connect(
        watcher, &QDBusPendingCallWatcher::finished, this, [this, generation](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            if (generation != m_generation)
                return;
            const QDBusPendingReply<QDBusVariant> reply = *w;
            if (!reply.isError())
                activeStateChanged(reply.value().variant().toUInt(), 0);
        });
}

void NetworkManagerDialer::activeStateChanged(uint state, uint reason)
{
    (void)reason;
    if (!m_done)
        return;
    if (state == kActivated)
        finish(true);
    else if (state == kDeactivating || state == kDeactivated)
        finish(false);
}

void NetworkManagerDialer::activePropertiesChanged(
    const QString& interface, const QVariantMap& changed, const QStringList& invalidated)
{
    (void)invalidated;
    if (interface == kActiveInterface && changed.contains(QStringLiteral("State")))
        activeStateChanged(changed.value(QStringLiteral("State")).toUInt(), 0);
}

void NetworkManagerDialer::finish(bool ok)
{
    if (!m_activePath.isEmpty()) {
        m_bus.disconnect(kService, m_activePath, kActiveInterface, QStringLiteral("StateChanged"), this,
            SLOT(activeStateChanged(uint, uint)));
        m_bus.disconnect(kService, m_activePath, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("PropertiesChanged"), this,
            SLOT(activePropertiesChanged(QString, QVariantMap, QStringList)));
        m_activePath.clear();
    }
    ++m_generation; // later answers of this dial are dropped
    std::function<void(bool)> done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done(ok);
}

void listDialUpConnections(
    const QDBusConnection& bus, QObject* context, std::function<void(const QStringList& names)> done)
{
    qDBusRegisterMetaType<SettingsMap>();
    if (!bus.isConnected()) {
        QTimer::singleShot(0, context, [done] { done({}); });
        return;
    }
    const QDBusMessage list = QDBusMessage::createMethodCall(kService, kSettingsPath,
        QStringLiteral("org.freedesktop.NetworkManager.Settings"), QStringLiteral("ListConnections"));
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(list, 10000), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
        [bus, context, done](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            const QDBusPendingReply<QList<QDBusObjectPath>> reply = *w;
            const QList<QDBusObjectPath> paths = reply.isError() ? QList<QDBusObjectPath>() : reply.value();
            if (paths.isEmpty()) {
                done({});
                return;
            }
            // One answer per connection, kept in NetworkManager's order.
            struct Pending {
                QList<QString> names;
                qsizetype left = 0;
            };
            auto pending = std::make_shared<Pending>();
            pending->names.resize(paths.size());
            pending->left = paths.size();
            for (qsizetype i = 0; i < paths.size(); ++i) {
                const QDBusMessage get = QDBusMessage::createMethodCall(kService, paths[i].path(),
                    QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection"),
                    QStringLiteral("GetSettings"));
                auto* one = new QDBusPendingCallWatcher(bus.asyncCall(get, 10000), context);
                QObject::connect(one, &QDBusPendingCallWatcher::finished, context,
                    [pending, i, done](QDBusPendingCallWatcher* w) {
                        w->deleteLater();
                        const QDBusPendingReply<SettingsMap> reply = *w;
                        if (!reply.isError()) {
                            const QVariantMap connection = reply.value().value(QStringLiteral("connection"));
                            if (isDialUpType(connection.value(QStringLiteral("type")).toString()))
                                pending->names[i] = connection.value(QStringLiteral("id")).toString();
                        }
                        if (--pending->left > 0)
                            return;
                        QStringList names;
                        for (const QString& n : std::as_const(pending->names)) {
                            if (!n.isEmpty())
                                names << n;
                        }
                        done(names);
                    });
            }
        });
}

bool takeDetectedDialUp(AppState& state, const QStringList& names)
{
    QString first = names.isEmpty() ? QString() : names.first();
    const QString name = Cleaner(first);
    if (name.isEmpty() || !state.settings.FAI.isEmpty() || state.settings.ChoixConnexion != 1
        || state.connectionOption != -1)
        return false;
    state.settings.FAI = name;
    state.settings.ChoixConnexion = 0;
    return true;
}

AutoConnector::AutoConnector(AppState& state, NewsPort& port, NewsWaiter& waiter, ProgramStarter& starter,
    Dialer& dialer, KeySender& keys, std::function<void()> afficherNews, int dialTimeoutMs)
    : m_state(state)
    , m_port(port)
    , m_waiter(waiter)
    , m_starter(starter)
    , m_dialer(dialer)
    , m_keys(keys)
    , m_afficherNews(std::move(afficherNews))
    , m_dialTimeoutMs(dialTimeoutMs)
{
}

void AutoConnector::AutoConnection()
{
    trapped(
        QStringLiteral("AutoConnection"),
        [&](int& line) {
            line = 10;
            connectionSteps();
        },
        TrapPolicy::Always);
    m_state.RefireGuard = 65;
}

void AutoConnector::connectionSteps()
{
    m_port.showMainWindow();
    m_state.RefireGuard = 65;
    // A stop taken while the alarm started (the events it lets run) ends the morning here:
    // neither the connection nor the newspapers come after it.
    if (m_state.AlarmStopped)
        return;
    const auto stopped = [this] { return m_state.AlarmStopped; };

    bool connected = false;
    if (m_state.settings.ChoixConnexion == 1) {
        connected = true;
    } else if (m_state.settings.ChoixConnexion == 2) {
        const QString program = m_state.settings.ISPwithClient;
        if (program.isEmpty() || program.at(0).unicode() < '!') {
            m_port.addLabMess(kNoDialer, QStringLiteral("alert"));
            return;
        }
        if (m_state.record.AMakeVisible == 1)
            m_port.showMainWindow();
        m_waiter.runEvents(0);
        m_keys.sendToTrap(QStringLiteral("^%z"));
        if (!QFileInfo::exists(program)) {
            m_port.JouerAlarme();
            m_port.addLabMess(kBadParameters, QStringLiteral("alert"));
            return;
        }
        // The path is the program itself, blanks and all; never a command line for a shell.
        if (!m_starter.startDetached(program, {}, 1)) {
            m_port.addLabMess(kUnaccessible, QStringLiteral("alert"));
            return;
        }
        if (!waitSeconds(m_waiter, 9, stopped))
            return;
        m_keys.sendEnter();
        connected = true;
        // The dialer's time to connect; a stop ends the morning here too.
        if (!waitSeconds(m_waiter, m_state.settings.Dconn, stopped))
            return;
    } else {
        if (m_state.record.AMakeVisible == 1)
            m_port.showMainWindow();
        m_waiter.runEvents(0);
        if (m_state.AlarmStopped)
            return;
        connected = ConnectToInternet();
    }
    if (connected)
        m_afficherNews();
}

bool AutoConnector::ConnectToInternet()
{
    m_port.addLabMess(kAttempting, QStringLiteral("regular"));
    // The dial runs on the event loop: the alarm, stop and snooze keep working meanwhile.
    auto answer = std::make_shared<int>(-1);
    m_dialer.dial(m_state.settings.FAI, [answer](bool ok) { *answer = ok ? 1 : 0; });
    const qint64 start = m_waiter.nowMs();
    while (*answer < 0 && !m_state.AlarmStopped && m_waiter.nowMs() - start <= m_dialTimeoutMs)
        m_waiter.runEvents(100);
    // A stop ends the wait; the dial did not fail, so nothing says it did.
    if (*answer < 0 && m_state.AlarmStopped)
        return false;
    if (*answer == 1) {
        m_port.addLabMess(kSuccess, QStringLiteral("regular"));
        return true;
    }
    m_port.addLabMess(kFailed, QStringLiteral("alert"));
    return false;
}
