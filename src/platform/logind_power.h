#pragma once

#include "platform/power.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QTimer>

class Login1Manager;

// Suspend, keep-awake and resume notice through systemd-logind on the system bus.
//
// Keep-awake and "the system is in use" are both logind inhibitors ("idle:sleep", block): the
// first held while setKeepAwake(true) lasts, the second taken or renewed by each
// declareSystemInUse() and let go kInUseSeconds after the last one. The alarm hold is a
// "handle-lid-switch:sleep" block inhibitor, so a laptop woken with its lid closed is not sent
// straight back to sleep. All are released before our own suspend request, which they would
// otherwise block. Every request is sent without waiting: the scheduler's thread never waits on
// the bus; a hold is held once logind's answer has come, and one let go meanwhile is not kept.
class LogindPower final : public PowerService {
    Q_OBJECT
public:
    static constexpr int kInUseSeconds = 300;

    // The system bus, or the bus at $SOLVANE_SYSTEM_BUS_ADDRESS when that is set.
    static QDBusConnection systemBus();

    explicit LogindPower(QObject* parent = nullptr);
    explicit LogindPower(const QDBusConnection& bus, QObject* parent = nullptr);
    ~LogindPower() override;

    bool canSuspend() override;
    QString suspendAbility() override;
    bool suspend(QString* error = nullptr) override;
    bool suspendInteractively(QString* error = nullptr) override;
    void declareSystemInUse() override;
    void setKeepAwake(bool on) override;
    void holdAwakeForAlarm(bool on) override;

    // How long "in use" lasts after the last declareSystemInUse() (kInUseSeconds unless changed).
    void setInUseHold(int milliseconds) { m_inUseTimer.setInterval(milliseconds); }

    // Whether each hold is held now (logind has answered its request).
    bool keepAwakeHeld() const { return m_keepAwake.fd.isValid(); }
    bool inUseHeld() const { return m_inUse.fd.isValid(); }
    bool alarmHoldHeld() const { return m_alarmHold.fd.isValid(); }

private:
    // One inhibitor: wanted by the program, on its way, or held.
    struct Hold {
        QDBusUnixFileDescriptor fd;
        bool wanted = false;
        bool pending = false;
    };
    bool requestSuspend(bool interactive, QString* error);
    void take(Hold& hold, const QString& what, const QString& why);
    static void release(Hold& hold);
    void onPrepareForSleep(bool start);

    QDBusConnection m_bus;
    Login1Manager* m_manager = nullptr;
    Hold m_keepAwake;
    Hold m_inUse;
    Hold m_alarmHold;
    QTimer m_inUseTimer;
};
