/*
 * Brings up a NetworkManager connection, and lists the dial-up ones, through chained asynchronous
 * D-Bus calls. dial() fetches the connection paths, chooseFrom() reads their settings until one
 * fits, activate() starts it, and watch() follows its state until finish() hands the result to the
 * stored callback. m_generation rises at each dial and each finish, and the replies and the time
 * limit of a dial act only while the number they captured is still current. Listing keeps its
 * progress in an object of its own, so it leaves a running dial alone.
 */
#include "platform/network_manager.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QTimer>

#include <memory>

namespace {

const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kSettingsPath = QStringLiteral("/org/freedesktop/NetworkManager/Settings");
const QString kActiveInterface = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
// States of an active connection that decide a dial: 2 is success, 3 and 4 are failure. Other
// values leave it waiting.
constexpr uint kActivated = 2;
constexpr uint kDeactivating = 3;
constexpr uint kDeactivated = 4;
// Each call of a listing; a NetworkManager that does not answer leaves the list empty.
constexpr int kListCallTimeoutMs = 10000;

using SettingsMap = QMap<QString, QVariantMap>;

// Shared by the default dial and the listing, so both go by the same kinds. The match is exact,
// and the empty type of a missing setting never fits.
bool isDialUpType(const QString& type)
{
    static const QStringList types = { QStringLiteral("ppp"), QStringLiteral("pppoe"), QStringLiteral("gsm"),
        QStringLiteral("cdma"), QStringLiteral("bluetooth") };
    return types.contains(type);
}

}

NetworkManagerDialUp::NetworkManagerDialUp(const QDBusConnection& bus, int dialTimeoutMs, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
    , m_timeoutMs(dialTimeoutMs)
{
    // GetSettings answers with a map of maps; QtDBus has to know the type before a reply can be
    // read as one.
    qDBusRegisterMetaType<SettingsMap>();
}

QDBusConnection NetworkManagerDialUp::systemBus()
{
    return QDBusConnection::systemBus();
}

void NetworkManagerDialUp::dial(const QString& profile, std::function<void(bool ok)> done)
{
    // If the counter stands at 4, this dial is 5 and its finish makes it 6, so a timer or reply
    // still holding 5 does nothing. Replacing m_done below drops the callback of an earlier dial
    // unanswered.
    const quint64 generation = ++m_generation;
    m_done = std::move(done);
    m_profile = profile.trimmed();
    m_activePath.clear();
    if (!m_bus.isConnected()) {
        // Even this failure is answered from the event loop, so the callback does not run inside
        // dial().
        QTimer::singleShot(0, this, [this, generation] {
            if (generation == m_generation)
                finish(false);
        });
        return;
    }
    // One limit for the whole dial, from listing to activation, however many connections have to
    // be read on the way.
    QTimer::singleShot(m_timeoutMs, this, [this, generation] {
        if (generation == m_generation)
            finish(false);
    });
    const QDBusMessage list = QDBusMessage::createMethodCall(kService, kSettingsPath,
        QStringLiteral("org.freedesktop.NetworkManager.Settings"), QStringLiteral("ListConnections"));
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(list), this);
    connect(
        watcher, &QDBusPendingCallWatcher::finished, this, [this, generation](QDBusPendingCallWatcher* w) {
            // Comes before the generation check so that the watcher of a superseded dial is freed
            // too.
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
void NetworkManagerDialUp::chooseFrom(const QStringList& paths, int index)
{
    if (index >= paths.size()) {
        finish(false); // no such connection: a normal answer, the dial did not work
        return;
    }
    const quint64 generation = m_generation;
    const QDBusMessage get = QDBusMessage::createMethodCall(kService, paths[index],
        QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection"), QStringLiteral("GetSettings"));
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(get), this);
    // The next step starts from this reply, after the call that sent it has returned, so a long
    // list does not deepen the stack. The paths are captured by value because the caller's list is
    // gone by then.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, generation, paths, index](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            if (generation != m_generation)
                return;
            const QDBusPendingReply<SettingsMap> reply = *w;
            // A connection whose settings cannot be read is passed over, and the search goes on.
            if (!reply.isError()) {
                const QVariantMap connection = reply.value().value(QStringLiteral("connection"));
                const QString id = connection.value(QStringLiteral("id")).toString();
                const QString type = connection.value(QStringLiteral("type")).toString();
                // An empty name or "default" in any case takes the first connection of a dial-up
                // type. Any other name must equal the id exactly, case included, and the type is
                // then not looked at.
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

void NetworkManagerDialUp::activate(const QString& connectionPath)
{
    const quint64 generation = m_generation;
    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, kManagerPath, kService, QStringLiteral("ActivateConnection"));
    // The arguments must travel as object paths, not strings. The two "/" stand for the device and
    // the specific object, and leave both to NetworkManager.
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
            // This reply tells only that the activation was accepted; whether the connection comes
            // up is learned from its state.
            watch(reply.value().path());
        });
}

void NetworkManagerDialUp::watch(const QString& activePath)
{
    m_activePath = activePath;
    // Subscribing comes before reading the state below: a change between a read and a later
    // subscription would be missed. Two signals are followed, and the first deciding one ends the
    // dial.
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
            // A failed read decides nothing; the signals or the time limit still will.
            if (!reply.isError())
                activeStateChanged(reply.value().variant().toUInt(), 0);
        });
}

void NetworkManagerDialUp::activeStateChanged(uint state, uint reason)
{
    (void)reason;
    // No dial is waiting for an answer, for instance when the second signal reports a change
    // already handled.
    if (!m_done)
        return;
    if (state == kActivated)
        finish(true);
    else if (state == kDeactivating || state == kDeactivated)
        finish(false);
}

void NetworkManagerDialUp::activePropertiesChanged(
    const QString& interface, const QVariantMap& changed, const QStringList& invalidated)
{
    (void)invalidated;
    // The signal covers properties of other interfaces too, and without the contains() check a
    // missing State would read as 0.
    if (interface == kActiveInterface && changed.contains(QStringLiteral("State")))
        activeStateChanged(changed.value(QStringLiteral("State")).toUInt(), 0);
}

void NetworkManagerDialUp::finish(bool ok)
{
    if (!m_activePath.isEmpty()) {
        // These arguments must mirror the connects in watch(), or the subscription stays.
        m_bus.disconnect(kService, m_activePath, kActiveInterface, QStringLiteral("StateChanged"), this,
            SLOT(activeStateChanged(uint, uint)));
        m_bus.disconnect(kService, m_activePath, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("PropertiesChanged"), this,
            SLOT(activePropertiesChanged(QString, QVariantMap, QStringList)));
        m_activePath.clear();
    }
    ++m_generation; // later answers of this dial are dropped
    // The callback is moved out and m_done cleared before the call, because the callback may dial
    // again: clearing afterwards would wipe the new dial's callback.
    std::function<void(bool)> done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done(ok);
}

// Every connection's settings are asked for at once; the answer waits for the last of them.
void NetworkManagerDialUp::listDialUpConnections(std::function<void(const QStringList& names)> done)
{
    if (!m_bus.isConnected()) {
        QTimer::singleShot(0, this, [done] { done({}); });
        return;
    }
    const QDBusMessage list = QDBusMessage::createMethodCall(kService, kSettingsPath,
        QStringLiteral("org.freedesktop.NetworkManager.Settings"), QStringLiteral("ListConnections"));
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(list, kListCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, done](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QList<QDBusObjectPath>> reply = *w;
        const QList<QDBusObjectPath> paths = reply.isError() ? QList<QDBusObjectPath>() : reply.value();
        // An empty list must be answered here: with no settings calls to count down, nothing
        // further on would call done.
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
            // These calls run side by side, so with the listing before them the answer takes about
            // 20 seconds at worst.
            auto* one = new QDBusPendingCallWatcher(m_bus.asyncCall(get, kListCallTimeoutMs), this);
            // Replies may come in any order, so each fills its own slot. With Wi-Fi, a gsm
            // "Mobile" and a ppp "Office", the slots end as "", "Mobile", "Office" whichever is
            // last; left goes 3, 2, 1, 0, and done gets "Mobile" and "Office".
            connect(one, &QDBusPendingCallWatcher::finished, this,
                [pending, i, done](QDBusPendingCallWatcher* w) {
                    w->deleteLater();
                    const QDBusPendingReply<SettingsMap> reply = *w;
                    if (!reply.isError()) {
                        const QVariantMap connection = reply.value().value(QStringLiteral("connection"));
                        if (isDialUpType(connection.value(QStringLiteral("type")).toString()))
                            pending->names[i] = connection.value(QStringLiteral("id")).toString();
                    }
                    // Errors and other types count down as well, otherwise one unreadable
                    // connection would hold back the answer for good.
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
