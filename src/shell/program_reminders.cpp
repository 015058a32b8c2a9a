#include "shell/program_reminders.h"

#include "alarm/alarm_engine.h"
#include "core/app_state.h"
#include "core/trap.h"
#include "platform/clock.h"
#include "reminders/countdown_box.h"
#include "reminders/reminder_display_window.h"
#include "reminders/reminder_list.h"
#include "reminders/set_reminder_window.h"
#include "shell/main_window.h"
#include "shell/skin.h"

#include <QInputDialog>
#include <QLabel>

namespace {

// The longest the clock may go back (summer time ends) for the minutes seen already to stay handled.
constexpr qint64 kClockBackSeconds = 2 * 3600;

QDateTime wallMinute(const QDateTime& now)
{
    return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute()), Qt::UTC);
}

bool isReminderSlot(int slot)
{
    return slot == 2 || slot == 3;
}

}

ProgramReminders::ProgramReminders(MainWindow& sv, AlarmEngine& engine, QObject* parent)
    : QObject(parent)
    , m_sv(sv)
    , m_engine(engine)
{
    m_countdownTimer.setInterval(1000);
    m_countdownTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_countdownTimer, &QTimer::timeout, this, &ProgramReminders::countdownTick);
}

ProgramReminders::~ProgramReminders()
{
    delete m_setWindow.data();
    delete m_countdownBox.data();
}

void ProgramReminders::LoaderReminders()
{
    ::LoaderReminders();
    emit listChanged();
}

void ProgramReminders::takeMinute(const QDateTime& now)
{
    const QDateTime minute = wallMinute(now);
    if (minute == m_minute)
        return;
    // After the clock went back a little (summer time ended), the latest minute handled stays
    // the one before this until the clock is past it again, so the repeated hour rings nothing twice.
    const bool keepLater = m_lastHandled.isValid() && m_lastHandled > m_minute && minute <= m_lastHandled
        && minute.secsTo(m_lastHandled) <= kClockBackSeconds;
    if (m_minute.isValid() && !keepLater)
        m_lastHandled = m_minute;
    m_minute = minute;
}

qint64 ProgramReminders::EstimerRem(const QString& item)
{
    if (item.isEmpty())
        return kNoDueTime;
    const QDateTime now = Clock::instance().now();
    takeMinute(now);
    const ReminderTiming& timing = timingOf(item);
    if (reminderDue(timing, now, m_lastHandled).due)
        return 0;
    return qMax<qint64>(1, ::EstimerRem(timing, now));
}

const ReminderTiming& ProgramReminders::timingOf(const QString& item)
{
    auto it = m_timings.constFind(item);
    if (it != m_timings.constEnd())
        return *it;
    // The scheduler asks about every pending line each minute: their timings are kept, and
    // forgotten once more lines were read than the list holds (the list changed).
    if (m_timings.size() > 2 * qMax<qsizetype>(16, AppState::instance().AlSetSort.size()))
        m_timings.clear();
    return *m_timings.insert(item, reminderTiming(item));
}

void ProgramReminders::FireThis(const QString& item)
{
    const ReminderDue due = reminderDue(item, Clock::instance().now(), m_lastHandled);
    if (!m_display)
        m_display = std::make_unique<ReminderDisplayWindow>(*this);
    m_display->FireThis(item, due.due ? due.minutesLate : 0);
}

QStringList ProgramReminders::FiredRems() const
{
    return m_display ? m_display->FiredRems() : QStringList();
}

void ProgramReminders::ClasserRems()
{
    ::ClasserRems();
    emit listChanged();
}

void ProgramReminders::newReminder()
{
    if (!m_setWindow) {
        m_setWindow = new SetReminderWindow(*this);
        m_setWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_setWindow->show();
    m_setWindow->raise();
    m_setWindow->activateWindow();
}

void ProgramReminders::SetterTimer()
{
    trapped(QStringLiteral("SetterTimer"), [this](int& line) {
        line = 1;
        ResetTimer();
        line = 2;
        // The box lets the scheduler and the ringing go on while it waits for its answer.
        if (!m_countdownBox) {
            m_countdownBox = makeCountdownBox();
            connect(m_countdownBox, &QInputDialog::textValueSelected, this,
                [this](const QString& answer) { SetterTimer(answer); });
            connect(m_countdownBox, &QDialog::rejected, this, [this] { ResetTimer(); });
        }
        m_countdownBox->setTextValue(QString());
        m_countdownBox->show();
        m_countdownBox->raise();
        m_countdownBox->activateWindow();
    });
}

void ProgramReminders::SetterTimer(const QString& answer)
{
    trapped(QStringLiteral("SetterTimer"), [this, &answer](int& line) {
        line = 3;
        m_countdownTimer.stop();
        if (m_countdown.SetterTimer(answer))
            m_countdownTimer.start();
        AppState::instance().CountdownSeconds = m_countdown.CountdownSeconds();
        showCountdownDigits();
    });
}

void ProgramReminders::ResetTimer()
{
    trapped(QStringLiteral("ResetTimer"), [this](int& line) {
        line = 1;
        m_countdownTimer.stop();
        m_countdown.ResetTimer();
        AppState::instance().CountdownSeconds = m_countdown.CountdownSeconds();
        showCountdownDigits();
    });
}

void ProgramReminders::countdownTick()
{
    trapped(QStringLiteral("TimerTimer_Timer"), [this](int& line) {
        line = 1;
        const bool zero = m_countdown.tick();
        AppState::instance().CountdownSeconds = m_countdown.CountdownSeconds();
        showCountdownDigits();
        if (!m_countdown.running())
            m_countdownTimer.stop();
        line = 2;
        if (zero)
            m_engine.StarterAlarme(1);
    });
}

void ProgramReminders::showCountdownDigits()
{
    const std::array<int, 4> d = m_countdown.digits();
    const auto picture = [](int n) { return n < 0 || n > 9 ? 10 : n; };
    for (int i = 0; i < 2; ++i) {
        if (QLabel* box = m_sv.CMdig[size_t(i)])
            box->setPixmap(Skin::picture(Skin::countdownMinuteDigit(picture(d[size_t(i)]))));
        if (QLabel* box = m_sv.CSdig[size_t(i)])
            box->setPixmap(Skin::picture(Skin::countdownSecondDigit(picture(d[size_t(i) + 2]))));
    }
    const int s = qMax(0, m_countdown.CountdownSeconds());
    const QString text = QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
    if (QLabel* box = m_sv.CMdig[0]) {
        box->setAccessibleName(QStringLiteral("Countdown"));
        box->setAccessibleDescription(text);
    }
}

void ProgramReminders::StarterAlarme(int slot)
{
    AppState& s = AppState::instance();
    if (!m_reminderRinging && s.AlarmState == 2 && s.SnoozeActive && !isReminderSlot(s.CurrentSlot)) {
        m_snoozeSaved = true;
        m_savedSnoozeEnd = s.SnoozeEndTime;
        m_savedSnoozeSeconds = s.SnoozeSeconds;
        m_savedSlot = s.CurrentSlot;
    } else if (!m_reminderRinging && s.AlarmState == 1 && !isReminderSlot(s.CurrentSlot)) {
        // The wake-up alarm (or the countdown's) was ringing: it rings again after the reminders.
        m_ringingSaved = true;
        m_savedSlot = s.CurrentSlot;
    }
    m_reminderRinging = true;
    m_engine.StarterAlarme(slot);
}

void ProgramReminders::stopReminderSound()
{
    AppState& s = AppState::instance();
    const bool stillReminder = m_reminderRinging && isReminderSlot(s.CurrentSlot);
    m_reminderRinging = false;
    if (stillReminder) {
        // The stop of a reminder's sound leaves the countdown running; one the wake-up alarm
        // carries on after does not say the alarm has been stopped.
        m_keepCountdown = true;
        if (m_snoozeSaved || m_ringingSaved)
            m_engine.stopGivingWayToWakeUp();
        else
            m_engine.StopperAlarme();
        m_keepCountdown = false;
    }
    if (m_snoozeSaved) {
        m_snoozeSaved = false;
        if (stillReminder) {
            s.AlarmState = 2;
            s.SnoozeActive = true;
            s.SnoozeEndTime = m_savedSnoozeEnd;
            s.SnoozeSeconds = m_savedSnoozeSeconds;
            s.CurrentSlot = m_savedSlot;
        }
    }
    if (m_ringingSaved) {
        m_ringingSaved = false;
        if (stillReminder)
            m_engine.StarterAlarme(m_savedSlot);
    }
}

void ProgramReminders::remindersChanged()
{
    emit listChanged();
}

bool ProgramReminders::keepsCountdown() const
{
    return m_keepCountdown;
}

SetReminderWindow* ProgramReminders::setReminderWindow() const
{
    return m_setWindow.data();
}

QInputDialog* ProgramReminders::countdownBox() const
{
    return m_countdownBox.data();
}
