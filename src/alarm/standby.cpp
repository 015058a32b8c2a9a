#include "alarm/standby.h"

#include "core/app_state.h"
#include "core/logging.h"
#include "core/trap.h"
#include "core/ui_port.h"
#include "platform/clock.h"
#include "platform/power.h"

#include <QList>
#include <QLocale>

#include <optional>

namespace StandbyText {
const QString TooShortAlert = QStringLiteral("We can't put the computer in standby, the delay for the main "
                                             "alarm is too short. Try setting a more remote "
                                             "wake up time.");
const QString TooShortBox = QStringLiteral("The alarm is currently set for a time which is less than 4 "
                                           "minutes ahead. I cannot go on standby for such a "
                                           "short period of time. If you are looking to test Solvane, please "
                                           "set your alarm at least 3 minutes ahead and "
                                           "try again.");
const QString AlarmOff = QStringLiteral("The alarm is currently set to 'off'. This function sends the "
                                        "computer in a timed standby so that it recover "
                                        "when the alarm is supposed to ring but for it to happen, the alarm "
                                        "needs to be ON... Please double-check your "
                                        "'Alarm Setup' settings by clicking on the 'Setup' button and making "
                                        "sure that 'Alarm on' or 'on' is checked.");
// Shown when timed resume is unsupported, when arming fails, and when the countdown ends with no
// resume time ahead.
const QString Unsupported = QStringLiteral("Apparently, your computer doesn't support Standby mode. "
                                           "Therefore, you will have to keep your computer on all "
                                           "night in order to use Solvane. Or you can try adjusting your "
                                           "BIOS settings to enable Advanced power management "
                                           "and try again.\"");
} // namespace StandbyText

namespace {

constexpr qint64 kDayMs = 86400000;
constexpr int kResumeLeadSeconds = 120;

QDateTime utcAt(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
}

// A wake-up target is a local wall-clock date and time, as shown. A QDateTime that a DST gap
// made invalid still carries the date and time it was built with.
std::pair<QDate, QTime> wallClock(const QDateTime& t)
{
    return { t.date(), t.time() };
}

QString dateTimeText(const QDate& date, const QTime& time)
{
    const QLocale locale;
    const QString timeFormat
        = locale.timeFormat(QLocale::ShortFormat).contains(QLatin1String("ap"), Qt::CaseInsensitive)
        ? QStringLiteral("h:mm:ss AP")
        : QStringLiteral("HH:mm:ss");
    return locale.toString(date, QLocale::ShortFormat) + QLatin1Char(' ') + locale.toString(time, timeFormat);
}

} // namespace

Standby::Standby(StandbyHost& host, PowerService& power, ResumeTimer& resumeTimer)
    : m_host(host)
    , m_power(power)
    , m_resumeTimer(resumeTimer)
{
}

// ---- Time helpers ----

QDateTime wallClockToUtc(const QDate& date, const QTime& time, const QTimeZone& zone)
{
    // Reads the wall-clock time as if it were UTC, so that subtracting a zone offset from it gives
    // a candidate instant.
    const qint64 wall = QDateTime(date, time, QTimeZone::utc()).toMSecsSinceEpoch();
    if (!zone.isValid())
        return utcAt(wall);

    // Every offset in force within two days of that time; zones differ from UTC by under a day.
    const auto transitions = zone.transitions(utcAt(wall - 2 * kDayMs), utcAt(wall + 2 * kDayMs));
    // These samples supply offsets even when the zone reports no transitions nearby. The middle
    // one must stay at index 1, where the last fallback reads it.
    QList<int> offsets { zone.offsetFromUtc(utcAt(wall - kDayMs)), zone.offsetFromUtc(utcAt(wall)),
        zone.offsetFromUtc(utcAt(wall + kDayMs)) };
    for (const auto& change : transitions)
        offsets << change.offsetFromUtc << zone.offsetFromUtc(utcAt(change.atUtc.toMSecsSinceEpoch() - 1));

    // The clock shows that time at wall - offset, if that offset is in force then; the first
    // such instant is the one the clock reaches first.
    std::optional<qint64> earliest;
    // Take 02:30 on a night when the clock goes back from +2 h to +1 h at 01:00 UTC. The offsets
    // give 00:30 and 01:30 UTC, both in force at their instant, and the earlier 00:30 wins.
    // Duplicate offsets in the list do no harm.
    for (int offset : offsets) {
        const qint64 instant = wall - qint64(offset) * 1000;
        if (zone.offsetFromUtc(utcAt(instant)) == offset && (!earliest || instant < *earliest))
            earliest = instant;
    }
    if (earliest)
        return utcAt(*earliest);

    // The clock jumps over that time: the moment of the jump is when it is first passed.
    for (const auto& change : transitions) {
        // Take a jump from +1 h to +2 h at 01:00 UTC. The clock goes from 02:00 straight to 03:00,
        // so 02:30 lies in the gap and the result is 01:00 UTC.
        const qint64 at = change.atUtc.toMSecsSinceEpoch();
        const qint64 before = zone.offsetFromUtc(utcAt(at - 1));
        if (at + before * 1000 <= wall && wall < at + qint64(change.offsetFromUtc) * 1000)
            return utcAt(at);
    }
    // Last resort when neither search matched: apply the offset sampled near that time.
    return utcAt(wall - qint64(offsets.at(1)) * 1000);
}

int wallClockMinutesBetween(const QDateTime& from, const QDateTime& to)
{
    // From 23:50 to 00:10 the next day is 1440 + 10 - 1430 = 20. Seconds do not count, so 07:00:59
    // to 07:01:00 is already 1.
    const qint64 days = from.date().daysTo(to.date());
    const int fromMinute = from.time().hour() * 60 + from.time().minute();
    const int toMinute = to.time().hour() * 60 + to.time().minute();
    return static_cast<int>(days * 1440 + toMinute - fromMinute);
}

QDateTime resumeDueFor(const QDateTime& target, const QDateTime& now, const QTimeZone& zone)
{
    // An invalid date or time gives an invalid result, which SetTimer4NextAlarm checks before
    // arming.
    auto [date, time] = wallClock(target);
    if (!date.isValid() || !time.isValid())
        return {};
    // The target is compared on the zone's own clock. The same minute counts as today, and a
    // target several days old is moved on one day at a time until it is no longer behind.
    const QDateTime localNow = now.toTimeZone(zone);
    // A wake-up time of day already gone by today is tomorrow's.
    while (wallClockMinutesBetween(localNow, QDateTime(date, time, QTimeZone::utc())) < 0)
        date = date.addDays(1);
    // The lead is taken off after the conversion to UTC, so it is two real minutes even across a
    // DST change. With a target one minute ahead the result is already past; callers have to allow
    // for that.
    return wallClockToUtc(date, time, zone).addSecs(-kResumeLeadSeconds);
}

QString BuildTime(int m, int d, int y, int h, int n, int s)
{
    // Numbers are not padded: 3, 9, 2024, 7, 5, 0 gives "3/9/2024 7:5:0".
    return QString::number(m) + QLatin1Char('/') + QString::number(d) + QLatin1Char('/') + QString::number(y)
        + QLatin1Char(' ') + QString::number(h) + QLatin1Char(':') + QString::number(n) + QLatin1Char(':')
        + QString::number(s);
}

QString standbyConfirmationText(const QDateTime& target, int hours, int minutes)
{
    const auto [date, time] = wallClock(target);
    return QStringLiteral(
               "According to your current alarm settings, your computer will go in standby and recover "
               "only at:")
        + QStringLiteral("\n\n  ") + dateTimeText(date, time) + QStringLiteral("\n  or in about ")
        + QString::number(hours) + QStringLiteral(" hour(s) and ") + QString::number(minutes)
        + QStringLiteral(" minute(s).") + QStringLiteral("\n\n")
        + QStringLiteral("If this is NOT correct, click cancel and double-check your alarm settings.")
        + QStringLiteral("\n\n")
        + QStringLiteral(
            "Otherwise, make sure your speakers are ON and the volume is up and click OK. Also, make sure "
            "all "
            "other programs are closed since if one of them makes an Internet request when the computer "
            "boots up "
            "in the morning and Internet is not available, this will freeze your computer and, therefore, "
            "Solvane. Sleep well!");
}

// ---- The procedures ----

void Standby::DateToFileTime(const QDateTime& t)
{
    trapped(QStringLiteral("DateToFileTime"), [&](int& line) {
        line = 1;
        const QTimeZone zone = Clock::instance().zone();
        QDateTime utc;
        if (t.isValid()) {
            utc = t.toUTC();
        } else {
            const auto [date, time] = wallClock(t);
            utc = wallClockToUtc(date, time, zone);
        }
        line = 5;
        UiPort::instance().processEvents();
        line = 6;
        m_resumeDueUtc = utc;
    });
}

bool Standby::ArmResumeTimer(int n)
{
    (void)n;
    bool armed = false;
    trapped(QStringLiteral("ArmResumeTimer"), [&](int& line) {
        line = 1;
        const Clock& clock = Clock::instance();
        SaveLog(QStringLiteral("Timer Set at ") + clock.now().toString(Qt::ISODate));
        SaveLog(
            QStringLiteral("--> SYSTEM TIME at set timer time = ") + clock.nowUtc().toString(Qt::ISODate));
        line = 2;
        const QDateTime due = m_resumeDueUtc;
        QString error;
        armed = m_resumeTimer.arm(due, &error);
        m_armedUtc = armed ? due : QDateTime();
        if (!armed)
            SaveLog(QStringLiteral("Resume timer not armed for ") + due.toString(Qt::ISODate)
                + QStringLiteral(": ") + error);
        line = 5;
        SaveLog(QStringLiteral("Sortie de SETTIMER procedure at ") + clock.now().time().toString());
        SaveLog(QStringLiteral("<-- SYSTEM TIME at EO timer time = ") + clock.nowUtc().toString(Qt::ISODate));
    });
    return armed;
}

bool Standby::SetTimer4NextAlarm()
{
    bool armed = false;
    trapped(QStringLiteral("SetTimer4NextAlarm"), [&](int& line) {
        line = 1;
        const Clock& clock = Clock::instance();
        const QDateTime due = resumeDueFor(m_host.GetTargTime(), clock.now(), clock.zone());
        if (!due.isValid()) {
            SaveLog(QStringLiteral("Resume timer not armed: no valid wake-up time"));
            m_armedUtc = QDateTime();
            return;
        }
        line = 2;
        DateToFileTime(due);
        line = 3;
        TSlog(QStringLiteral("Passed in settimer for sleep"));
        line = 4;
        armed = ArmResumeTimer(1);
    });
    return armed;
}

bool Standby::UnclogWaitableTimer()
{
    bool armed = false;
    trapped(QStringLiteral("UnclogWaitableTimer"), [&](int& line) {
        line = 1;
        DateToFileTime(Clock::instance().now().addSecs(1));
        line = 2;
        armed = ArmResumeTimer(0);
    });
    return armed;
}

void Standby::startSuspendCountdown(int ticks, bool interactive)
{
    m_interactive = interactive;
    AppState::instance().SuspendCountdown = ticks;
    m_host.secondTicksChanged();
}

void Standby::PrepareStandBy(bool checkedtoday, bool skipchecks)
{
    trapped(QStringLiteral("PrepareStandBy"), [&](int& line) {
        AppState& state = AppState::instance();
        UiPort& ui = UiPort::instance();

        line = 1;
        if (!skipchecks && !checkedtoday && state.settings.FirstTimer < 4) {
            m_host.showSleepChecklist();
            return;
        }

        line = 2;
        const QDateTime target = m_host.GetTargTime();
        const QDateTime now = Clock::instance().now();
        const auto [targetDate, targetTime] = wallClock(target);
        const int span = wallClockMinutesBetween(now, QDateTime(targetDate, targetTime, QTimeZone::utc()));
        const int hours = span >= 0 ? span / 60 : -((-span + 59) / 60);
        const int minutes = span - 60 * hours;

        line = 3;
        if (hours < 1 && minutes < 4) {
            if (skipchecks)
                ui.addLabMess(StandbyText::TooShortAlert, QStringLiteral("alert"));
            else
                ui.showMessage(StandbyText::TooShortBox);
            return;
        }

        line = 4;
        if (!state.AlarmArmed) {
            ui.showMessage(StandbyText::AlarmOff);
            return;
        }

        // A standby the machine cannot end by itself would sleep through the alarm: say so
        // before asking, and do not suspend.
        QString why;
        if (!m_resumeTimer.supported(&why)) {
            SaveLog(QStringLiteral("No timed resume: ") + why);
            ui.showMessage(StandbyText::Unsupported);
            return;
        }

        line = 5;
        if (!skipchecks && !ui.askOkCancel(standbyConfirmationText(target, hours, minutes)))
            return;

        line = 6;
        if (!SetTimer4NextAlarm()) {
            ui.showMessage(StandbyText::Unsupported);
            return;
        }
        startSuspendCountdown(2, !skipchecks);
    });
}

void Standby::TimerSetTimer_Timer()
{
    trapped(QStringLiteral("TimerSetTimer_Timer"), [&](int& line) {
        line = 1;
        AppState& state = AppState::instance();
        if (state.SuspendCountdown < -1)
            return;
        --state.SuspendCountdown;
        if (state.SuspendCountdown != 0)
            return;

        line = 2;
        // Whoever started the countdown, the computer only sleeps with a resume time ahead.
        const QDateTime armed = m_armedUtc;
        if (!armed.isValid() || armed <= Clock::instance().nowUtc()) {
            SaveLog(QStringLiteral("Standby not requested: no resume time ahead is armed"));
            UiPort::instance().showMessage(StandbyText::Unsupported);
            return;
        }

        line = 3;
        QString error;
        const bool sent = m_interactive ? m_power.suspendInteractively(&error) : m_power.suspend(&error);
        if (!sent)
            SaveLog(QStringLiteral("Standby request not sent: ") + error);
    });
}
