#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

// Suspend, keep-awake and resume notice (systemd-logind on this platform).
class PowerService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~PowerService() override = default;

    // The system can be suspended by this user now.
    virtual bool canSuspend() = 0;
    // Asks for a suspend; false with a reason when it was refused or failed.
    virtual bool suspend(QString* error = nullptr) = 0;
    // Tells the system that it is in use (keeps it from going idle to sleep once).
    virtual void declareSystemInUse() = 0;
    // While held, the system does not go to sleep by itself.
    virtual void setKeepAwake(bool on) = 0;

signals:
    void aboutToSleep();
    void resumed();
};

// A timer that wakes the computer from suspend at an absolute time.
class ResumeTimer
{
public:
    virtual ~ResumeTimer() = default;
    // Whether this machine lets the program arm a wake-up timer at all.
    virtual bool supported(QString* why = nullptr) = 0;
    // Arms (or re-arms, replacing any earlier time) the wake-up at dueUtc.
    virtual bool arm(const QDateTime& dueUtc, QString* error = nullptr) = 0;
    virtual void disarm() = 0;
};
