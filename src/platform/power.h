#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

// Suspend, keep-awake and resume notice (systemd-logind on this platform).
class PowerService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~PowerService() override = default;

    // The system can be suspended by this user now (perhaps after the user authenticates).
    virtual bool canSuspend() = 0;
    // The system's own answer: "yes", "challenge" (the user must authenticate), "no", "na";
    // empty when it could not be asked.
    virtual QString suspendAbility() { return canSuspend() ? QStringLiteral("yes") : QStringLiteral("no"); }
    // Asks for a suspend without asking the user anything; false with a reason when the request
    // could not be sent. The answer comes later: suspendFailed() when it was refused.
    virtual bool suspend(QString* error = nullptr) = 0;
    // As suspend(), but the system may ask the user to authenticate first. Only for a request
    // the user has just made at the screen.
    virtual bool suspendInteractively(QString* error = nullptr) { return suspend(error); }
    // Tells the system that it is in use (keeps it from going idle to sleep for a while).
    virtual void declareSystemInUse() = 0;
    // While held, the system does not go to sleep by itself.
    virtual void setKeepAwake(bool on) = 0;
    // While held, neither closing the lid nor a sleep request puts the system to sleep: taken
    // when the resume timer has woken the computer for an alarm, let go when that alarm stops.
    virtual void holdAwakeForAlarm(bool on) = 0;

signals:
    void aboutToSleep(); // the system is about to suspend
    void resumed(); // the system came back from a suspend
    void suspendFailed(const QString& reason); // a suspend asked for was refused
};

// A timer that wakes the computer from suspend at an absolute time.
class ResumeTimer {
public:
    virtual ~ResumeTimer() = default;
    // Whether this machine lets the program arm a wake-up timer at all.
    virtual bool supported(QString* why = nullptr) = 0;
    // Arms (or re-arms, replacing any earlier time) the wake-up at dueUtc. A time already past
    // leaves no wake-up pending and is not an error.
    virtual bool arm(const QDateTime& dueUtc, QString* error = nullptr) = 0;
    // Cancels the wake-up, if one is armed.
    virtual void disarm() = 0;
};
