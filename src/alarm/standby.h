#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QTimeZone>

#include <functional>

class PowerService;
class ResumeTimer;

// What the night standby needs from the rest of the program. shell/wiring.cpp fills one in at
// start and installs it; until then nothing is armed and nothing suspends.
struct StandbyServices {
    PowerService* power = nullptr;
    ResumeTimer* resumeTimer = nullptr;
    // The next wake-up time (local, in the clock's zone): GetTargTime of the wake-up schedule.
    // Only its date() and time() are read, so a time of day that a DST change skips may be
    // passed as it is.
    std::function<QDateTime()> GetTargTime;
    // Loads and shows the sleep-mode checklist; its OK button calls PrepareStandBy(true, false).
    std::function<void()> showSleepChecklist;
};

void installStandbyServices(StandbyServices* services); // nullptr: none
StandbyServices& standbyServices();

// The standby request: the half-moon button and Alt+H (false, false), the checklist's OK
// (true, false), the end of sleep music (false, true: no checklist, no confirmation).
void PrepareStandBy(bool checkedtoday, bool skipchecks);
// The one-second countdown tick of the main window (TimerSetTimer): requests the suspend when
// SuspendCountdown reaches 0, and only while a resume time ahead is armed.
void TimerSetTimer_Timer();
// Arms the resume timer two minutes before the next wake-up time; false when it could not.
bool SetTimer4NextAlarm();
// Re-arms the resume timer one second ahead, which leaves no resume pending.
bool UnclogWaitableTimer();
// Sets ResumeDueTime from a local date and time t. A valid t is an instant and converted as
// it is; one that a DST change made invalid is read as the clock's wall-clock time (see
// wallClockToUtc).
void DateToFileTime(const QDateTime& t);
// "m/d/y h:n:s". Not used to convert times any more: the text read back as a local date
// depends on the locale's date order.
QString BuildTime(int m, int d, int y, int h, int n, int s);
// Arms the resume timer with ResumeDueTime; n changes nothing. False, with the reason in the
// debug list, when the time could not be armed; no message is shown here.
bool ArmResumeTimer(int n);

// Starts the countdown to the suspend request: 2 ticks from PrepareStandBy, 1 from the setup
// wizard's standby test. interactive: the user is at the screen and may be asked to
// authenticate.
void startSuspendCountdown(int ticks, bool interactive = true);

// ---- Helpers, public for the shell, the wizard and tests ----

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
// ResumeDueTime's unit: 100-ns intervals since 1601-01-01 UTC.
qint64 fileTimeFromUtc(const QDateTime& utc);
QDateTime utcFromFileTime(qint64 fileTime);
// The resume time armed last, invalid when the last arming failed or none was made.
QDateTime armedResumeUtc();

// The text of the confirmation box for a standby until target, hours and minutes ahead.
QString standbyConfirmationText(const QDateTime& target, int hours, int minutes);

namespace StandbyText {
extern const QString TooShortAlert;
extern const QString TooShortBox;
extern const QString AlarmOff;
extern const QString Unsupported;
}
