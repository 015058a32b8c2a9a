#include "platform/logind_power.h"

#include <QDBusAbstractInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>

namespace {
const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const char* const kInterface = "org.freedesktop.login1.Manager";
constexpr int kCallTimeoutMs = 5000;

void setReason(QString* out, const QString& text)
{
    if (out)
        *out = text;
}
} // namespace

// logind's manager object. A signal declared here is relayed from the bus once something
// connects to it, so PrepareForSleep can be connected like any other signal.
class Login1Manager : public QDBusAbstractInterface {
    Q_OBJECT
public:
    Login1Manager(const QDBusConnection& bus, QObject* parent)
        : QDBusAbstractInterface(kService, kPath, kInterface, bus, parent)
    {
        setTimeout(kCallTimeoutMs);
    }

signals:
    void PrepareForSleep(bool start);
};

QDBusConnection LogindPower::systemBus()
{
    const QString address = qEnvironmentVariable("SOLVANE_SYSTEM_BUS_ADDRESS");
    if (address.isEmpty())
        return QDBusConnection::systemBus();
    return QDBusConnection::connectToBus(address, QStringLiteral("solvane-system-bus ") + address);
}

LogindPower::LogindPower(QObject* parent)
    : LogindPower(systemBus(), parent)
{
}

LogindPower::LogindPower(const QDBusConnection& bus, QObject* parent)
    : PowerService(parent)
    , m_bus(bus)
{
    m_manager = new Login1Manager(m_bus, this);
    connect(m_manager, &Login1Manager::PrepareForSleep, this, &LogindPower::onPrepareForSleep);
    m_inUseTimer.setSingleShot(true);
    m_inUseTimer.setInterval(kInUseSeconds * 1000);
    connect(&m_inUseTimer, &QTimer::timeout, this, [this] { m_inUse = QDBusUnixFileDescriptor(); });
}

LogindPower::~LogindPower() = default;

QString LogindPower::suspendAbility()
{
    if (!m_bus.isConnected())
        return {};
    const QDBusReply<QString> reply = m_manager->call(QStringLiteral("CanSuspend"));
    return reply.isValid() ? reply.value() : QString();
}

bool LogindPower::canSuspend()
{
    const QString answer = suspendAbility();
    return answer == QLatin1String("yes") || answer == QLatin1String("challenge");
}

bool LogindPower::suspend(QString* error)
{
    return requestSuspend(false, error);
}

bool LogindPower::suspendInteractively(QString* error)
{
    return requestSuspend(true, error);
}

bool LogindPower::requestSuspend(bool interactive, QString* error)
{
    if (!m_bus.isConnected()) {
        setReason(error, QStringLiteral("no connection to the system bus"));
        return false;
    }
    // Our own inhibitors would block our own request.
    m_keepAwake = QDBusUnixFileDescriptor();
    m_inUse = QDBusUnixFileDescriptor();
    m_alarmHold = QDBusUnixFileDescriptor();
    m_alarmHoldWanted = false;
    m_inUseTimer.stop();

    // Asynchronous: the answer may wait for the user to authenticate.
    auto* watcher
        = new QDBusPendingCallWatcher(m_manager->asyncCall(QStringLiteral("Suspend"), interactive), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        const QDBusPendingReply<> reply = *call;
        if (reply.isError())
            emit suspendFailed(reply.error().message());
        call->deleteLater();
    });
    return true;
}

QDBusUnixFileDescriptor LogindPower::inhibit(const QString& what, const QString& why, QString* error)
{
    if (!m_bus.isConnected()) {
        setReason(error, QStringLiteral("no connection to the system bus"));
        return {};
    }
    const QDBusReply<QDBusUnixFileDescriptor> reply
        = m_manager->call(QStringLiteral("Inhibit"), what, QStringLiteral("Solvane"), why, QStringLiteral("block"));
    if (!reply.isValid()) {
        setReason(error, reply.error().message());
        return {};
    }
    return reply.value();
}

void LogindPower::declareSystemInUse()
{
    if (!m_inUse.isValid())
        m_inUse = inhibit(QStringLiteral("idle:sleep"), QStringLiteral("Back from standby for the alarm"), nullptr);
    m_inUseTimer.start();
}

void LogindPower::setKeepAwake(bool on)
{
    if (!on) {
        m_keepAwake = QDBusUnixFileDescriptor();
        return;
    }
    if (!m_keepAwake.isValid())
        m_keepAwake = inhibit(QStringLiteral("idle:sleep"), QStringLiteral("An alarm is ringing or snoozed"), nullptr);
}

void LogindPower::holdAwakeForAlarm(bool on)
{
    m_alarmHoldWanted = on;
    if (!on) {
        m_alarmHold = QDBusUnixFileDescriptor();
        return;
    }
    if (m_alarmHold.isValid() || m_alarmHoldPending || !m_bus.isConnected())
        return;
    // Asked from the scheduler's tick: the answer is awaited on the event loop, not there.
    m_alarmHoldPending = true;
    auto* watcher = new QDBusPendingCallWatcher(m_manager->asyncCall(QStringLiteral("Inhibit"),
                                                    QStringLiteral("handle-lid-switch:sleep"), QStringLiteral("Solvane"),
                                                    QStringLiteral("Woken up for an alarm that has not been stopped yet"),
                                                    QStringLiteral("block")),
        this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        m_alarmHoldPending = false;
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *call;
        // A hold let go while the request was on its way closes the descriptor it brought.
        if (m_alarmHoldWanted && !reply.isError())
            m_alarmHold = reply.value();
        call->deleteLater();
    });
}

void LogindPower::onPrepareForSleep(bool start)
{
    if (start)
        emit aboutToSleep();
    else
        emit resumed();
}

#include "logind_power.moc"
