#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QTimeZone>

class PowerService;
class ResumeTimer;

// What the night standby needs of the rest of the program. The running program implements it
// and hands it in by constructor; nothing here waits for the user.
class StandbyHost {
public:
    virtual ~StandbyHost() = default;

    // GetTargTime: the next wake-up time (local, in the clock's zone). Only its date() and
    // time() are read, so a time of day that a DST change skips may be handed over as it is.
    virtual QDateTime GetTargTime() = 0;
    // Loads and shows the sleep-mode checklist; its OK button calls PrepareStandBy(true, false).
    virtual void showSleepChecklist() = 0;
    // The countdown to the suspend request began: the one-second ticks look again at whether
    // they are needed.
    virtual void secondTicksChanged() = 0;
};

// The night standby and the timed resume: the standby request with its checks, the countdown to
// the suspend request, and the resume timer armed two minutes before the next wake-up time.
class Standby {
public:
    Standby(StandbyHost& host, PowerService& power, ResumeTimer& resumeTimer);
    Standby(const Standby&) = delete;
    Standby& operator=(const Standby&) = delete;

    // PrepareStandBy: the standby request: the half-moon button and Alt+H (false, false), the
    // checklist's OK (true, false), the end of sleep music (false, true: no checklist, no
    // confirmation).
    void PrepareStandBy(bool checkedtoday, bool skipchecks);
    // TimerSetTimer_Timer: the one-second countdown tick of the main window; requests the
    // suspend when SuspendCountdown reaches 0, and only while a resume time ahead is armed.
    void TimerSetTimer_Timer();
    // SetTimer4NextAlarm: arms the resume timer two minutes before the next wake-up time; false
    // when it could not.
    bool SetTimer4NextAlarm();
    // UnclogWaitableTimer: re-arms the resume timer one second ahead, which leaves no resume
    // pending.
    bool UnclogWaitableTimer();
    // DateToFileTime: sets the resume due time from a local date and time t. A valid t is an instant
    // and converted as it is; one that a DST change made invalid is read as the clock's
    // wall-clock time (see wallClockToUtc).
    void DateToFileTime(const QDateTime& t);
    // ArmResumeTimer: arms the resume timer with the resume due time; n changes nothing. False, with
    // the reason in the debug list, when the time could not be armed; no message is shown here.
    bool ArmResumeTimer(int n);
    // Starts the countdown to the suspend request: 2 ticks from PrepareStandBy, 1 from the setup
    // wizard's standby test. interactive: the user is at the screen and may be asked to
    // authenticate.
    void startSuspendCountdown(int ticks, bool interactive = true);
    // The resume time armed last (UTC), invalid when the last arming failed or none was made.
    QDateTime armedResumeUtc() const { return m_armedUtc; }
    // The resume due time DateToFileTime set last (UTC), armed or not.
    QDateTime resumeDueUtc() const { return m_resumeDueUtc; }

private:
    StandbyHost& m_host;
    PowerService& m_power;
    ResumeTimer& m_resumeTimer;
    // Whether the suspend at the end of the countdown may ask the user to authenticate.
    bool m_interactive = true;
    // What the resume timer holds, as far as this program armed it.
    QDateTime m_armedUtc;
    // The time ArmResumeTimer arms next.
    QDateTime m_resumeDueUtc;
};

// ---- Helpers, public for the shell, the wizard and tests ----

// "m/d/y h:n:s". Not used to convert times any more: the text read back as a local date
// depends on the locale's date order.
QString BuildTime(int m, int d, int y, int h, int n, int s);

// The earliest instant at which the local clock of zone shows date and time: the first of the
// two when a DST change repeats that time, the moment of the change when it skips it.
QDateTime wallClockToUtc(const QDate& date, const QTime& time, const QTimeZone& zone);
// The due time of the resume timer for the wake-up target (its date() and time() as the wall
// clock of zone): two real minutes before the next occurrence of that date and time that is not
// in the past (a wake-up time earlier than now means the next day), in UTC.
QDateTime resumeDueFor(const QDateTime& target, const QDateTime& now, const QTimeZone& zone);
// Minute boundaries from one local wall-clock time to another (the dates and minutes of the
// day; seconds and DST ignored).
int wallClockMinutesBetween(const QDateTime& from, const QDateTime& to);

// The text of the confirmation box for a standby until target, hours and minutes ahead.
QString standbyConfirmationText(const QDateTime& target, int hours, int minutes);

namespace StandbyText {
extern const QString TooShortAlert;
extern const QString TooShortBox;
extern const QString AlarmOff;
extern const QString Unsupported;
}
