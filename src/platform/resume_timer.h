#pragma once

#include "platform/power.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

// The kernel wakes a suspended machine through a real-time clock whose alarm can wake it. An
// alarm timer armed on a machine without one expires on time but never resumes anything.
// True when some rtcRoot/rtc*/wakealarm exists; otherwise false with the reason.
bool wakeCapableRtcPresent(const QString& rtcRoot, QString* why = nullptr);

// A CLOCK_REALTIME_ALARM timerfd of this process, armed at an absolute UTC time. Creating it
// needs CAP_WAKE_ALARM. The descriptor lives until this object goes, like a wake-up the system
// forgets when the program ends.
class AlarmTimerFdResumeTimer final : public ResumeTimer {
public:
    AlarmTimerFdResumeTimer() = default;
    ~AlarmTimerFdResumeTimer() override;
    AlarmTimerFdResumeTimer(const AlarmTimerFdResumeTimer&) = delete;
    AlarmTimerFdResumeTimer& operator=(const AlarmTimerFdResumeTimer&) = delete;

    bool supported(QString* why = nullptr) override;
    bool arm(const QDateTime& dueUtc, QString* error = nullptr) override;
    void disarm() override;

    // The timer's descriptor (-1 before it could be made); readable once it has expired.
    int fd() const { return m_fd; }

private:
    bool open(QString* why);

    int m_fd = -1;
    int m_openErrno = 0;
    bool m_tried = false;
};

// The same timer held by the small helper program that was given CAP_WAKE_ALARM at install
// (solvane-wake-helper), so the program itself needs no privilege. The helper ends when its
// input closes, that is when this object or the program goes.
class WakeHelperResumeTimer final : public ResumeTimer {
public:
    explicit WakeHelperResumeTimer(const QString& helperPath);
    ~WakeHelperResumeTimer() override;
    WakeHelperResumeTimer(const WakeHelperResumeTimer&) = delete;
    WakeHelperResumeTimer& operator=(const WakeHelperResumeTimer&) = delete;

    bool supported(QString* why = nullptr) override;
    bool arm(const QDateTime& dueUtc, QString* error = nullptr) override;
    void disarm() override;

    // How many times the helper reported that the armed time came (seen while talking to it).
    int expiriesSeen() const { return m_expiries; }
    // Waits up to timeoutMs for the helper to report an expiry; for checks and tests.
    bool waitForExpiry(int timeoutMs);

    // Where an installed or built helper is looked for, beside the program first.
    static QStringList defaultHelperPaths();

private:
    bool start(QString* why);
    bool request(const QByteArray& line, QString* error);
    bool readLine(QByteArray* line, int timeoutMs);

    QString m_path;
    QProcess m_process;
    QString m_startError;
    bool m_started = false;
    bool m_ready = false;
    int m_expiries = 0;
};

// The RTC's sysfs wakealarm file, where the administrator made it writable. Its alarm outlives
// the program, so it is cleared on disarm and when this object goes.
class RtcWakeAlarmResumeTimer final : public ResumeTimer {
public:
    explicit RtcWakeAlarmResumeTimer(const QString& path = QStringLiteral("/sys/class/rtc/rtc0/wakealarm"));
    ~RtcWakeAlarmResumeTimer() override;

    bool supported(QString* why = nullptr) override;
    bool arm(const QDateTime& dueUtc, QString* error = nullptr) override;
    void disarm() override;

private:
    bool writeValue(const QByteArray& value, QString* error);

    QString m_path;
    bool m_armed = false;
};

// The resume timer the program uses: the first way that works on this machine, tried in this
// order: the program's own alarm timer (it has CAP_WAKE_ALARM), the installed helper, the RTC's
// sysfs file. Unsupported, with the reasons, when none does.
class SystemResumeTimer final : public ResumeTimer {
public:
    struct Options {
        QString rtcRoot = QStringLiteral("/sys/class/rtc");
        bool tryOwnTimer = true;
        QStringList helperPaths = WakeHelperResumeTimer::defaultHelperPaths();
    };

    // The default places; $SOLVANE_RTC_ROOT, when set, stands for /sys/class/rtc.
    SystemResumeTimer();
    explicit SystemResumeTimer(Options options);
    ~SystemResumeTimer() override;

    bool supported(QString* why = nullptr) override;
    bool arm(const QDateTime& dueUtc, QString* error = nullptr) override;
    void disarm() override;

    // "alarm timer", "helper", "rtc" or empty: the way chosen, for the log.
    QString method() const { return m_method; }

private:
    bool choose();

    Options m_options;
    std::unique_ptr<ResumeTimer> m_chosen;
    QString m_method;
    QString m_why;
    bool m_chose = false;
};
