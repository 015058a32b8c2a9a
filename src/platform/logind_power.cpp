/*
 * Asks systemd-logind over D-Bus to suspend, and keeps the machine awake with inhibitors, each
 * lasting as long as the file descriptor logind hands back stays open. take() sends the Inhibit
 * request and stores the descriptor in its Hold when the answer arrives; release() closes it.
 * requestSuspend() lets go of all three holds before it asks. suspendAbility(), and canSuspend()
 * through it, waits for its reply, while suspend and inhibit requests are answered later on the
 * event loop.
 */
#include "platform/logind_power.h"

#include <QDBusAbstractInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>

namespace {
const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const char* const kInterface = "org.freedesktop.login1.Manager";
// Bounds the blocking CanSuspend call, so a logind that does not respond holds the caller for
// about 5 seconds at most.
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
    // The name and the bool must match logind's D-Bus signal, since the relay finds it by them.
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
    connect(&m_inUseTimer, &QTimer::timeout, this, [this] { release(m_inUse); });
}

LogindPower::~LogindPower() = default;

QString LogindPower::suspendAbility()
{
    // Without a bus the answer is empty, which canSuspend() takes as no; an error reply ends the
    // same way.
    if (!m_bus.isConnected())
        return {};
    const QDBusReply<QString> reply = m_manager->call(QStringLiteral("CanSuspend"));
    return reply.isValid() ? reply.value() : QString();
}

bool LogindPower::canSuspend()
{
    const QString answer = suspendAbility();
    // With "challenge" logind wants authentication first, so suspendInteractively() can still
    // succeed where suspend() may be refused.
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
    release(m_keepAwake);
    // The holds stay released after a resume or a refusal: whoever still needs one has to ask
    // again.
    release(m_inUse);
    release(m_alarmHold);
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
    // True means only that the request went out; a refusal arrives later through suspendFailed().
    return true;
}

// At most one request per hold is on its way. Take, release and take again before the first answer
// sends a single Inhibit: the second take only sets wanted again, and the answer is then kept.
// After a failed request pending is false and fd invalid, so the next take tries again.
void LogindPower::take(Hold& hold, const QString& what, const QString& why)
{
    hold.wanted = true;
    if (hold.fd.isValid() || hold.pending || !m_bus.isConnected())
        return;
    hold.pending = true;
    auto* watcher = new QDBusPendingCallWatcher(m_manager->asyncCall(QStringLiteral("Inhibit"), what,
                                                    QStringLiteral("Solvane"), why, QStringLiteral("block")),
        this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [&hold](QDBusPendingCallWatcher* call) {
        hold.pending = false;
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *call;
        // A hold let go while the request was on its way closes the descriptor it brought.
        if (hold.wanted && !reply.isError())
            hold.fd = reply.value();
        call->deleteLater();
    });
}

void LogindPower::release(Hold& hold)
{
    hold.wanted = false;
    // Dropping the last copy closes the descriptor, and that is what ends the inhibitor at logind.
    hold.fd = QDBusUnixFileDescriptor();
}

void LogindPower::declareSystemInUse()
{
    take(m_inUse, QStringLiteral("idle:sleep"), QStringLiteral("Back from standby for the alarm"));
    // start() restarts a running timer: with the 300-second interval, calls at 0 and 200 seconds
    // let go at 500.
    m_inUseTimer.start();
}

void LogindPower::setKeepAwake(bool on)
{
    if (on)
        take(m_keepAwake, QStringLiteral("idle:sleep"), QStringLiteral("An alarm is ringing or snoozed"));
    else
        release(m_keepAwake);
}

void LogindPower::holdAwakeForAlarm(bool on)
{
    // Asked from the scheduler's tick, like the others.
    if (on)
        take(m_alarmHold, QStringLiteral("handle-lid-switch:sleep"),
            QStringLiteral("Woken up for an alarm that has not been stopped yet"));
    else
        release(m_alarmHold);
}

void LogindPower::onPrepareForSleep(bool start)
{
    if (start)
        emit aboutToSleep();
    else
        emit resumed();
}

#include "logind_power.moc"
