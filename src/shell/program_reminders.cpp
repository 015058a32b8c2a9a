/*
 * Passes reminder requests on to ReminderAlarms and runs a countdown on a one-second timer. The
 * answer typed in the box reaches SetterTimer(answer), which starts the timer if m_countdown takes
 * it; each timeout then runs countdownTick, which can start the alarm. Every change to m_countdown
 * is followed by a copy of its seconds to AppState and a redraw of the digits, so the three stay
 * in step.
 */
#include "shell/program_reminders.h"

#include "alarm/alarm_engine.h"
#include "core/app_state.h"
#include "core/trap.h"
#include "reminders/countdown_box.h"
#include "reminders/reminder_alarms.h"
#include "shell/main_window.h"
#include "shell/skin.h"

#include <QInputDialog>
#include <QLabel>

ProgramReminders::ProgramReminders(
    MainWindow& sv, AlarmEngine& engine, ReminderAlarms& reminders, QObject* parent)
    : QObject(parent)
    , m_sv(sv)
    , m_engine(engine)
    , m_reminders(reminders)
{
    m_countdownTimer.setInterval(1000);
    m_countdownTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_countdownTimer, &QTimer::timeout, this, &ProgramReminders::countdownTick);
}

ProgramReminders::~ProgramReminders()
{
    // The QPointer is null if the box has already been destroyed, and deleting null does nothing.
    delete m_countdownBox.data();
}

void ProgramReminders::LoaderReminders()
{
    m_reminders.LoaderReminders();
}

void ProgramReminders::newReminder()
{
    m_reminders.newReminder();
}

SetReminderWindow* ProgramReminders::setReminderWindow() const
{
    return m_reminders.setReminderWindow();
}

ReminderDisplayWindow* ProgramReminders::displayWindow() const
{
    return m_reminders.displayWindow();
}

void ProgramReminders::SetterTimer()
{
    trapped(QStringLiteral("SetterTimer"), [this](int& line) {
        line = 1;
        // Asking for a new time ends the running countdown at once, before any answer is given.
        ResetTimer();
        line = 2;
        // The box lets the scheduler and the ringing go on while it waits for its answer.
        if (!m_countdownBox) {
            // The box is kept and reused, so its signals are connected once per box and one answer
            // is not handled twice.
            m_countdownBox = makeCountdownBox();
            connect(m_countdownBox, &QInputDialog::textValueSelected, this,
                [this](const QString& answer) { SetterTimer(answer); });
            connect(m_countdownBox, &QDialog::rejected, this, [this] { ResetTimer(); });
        }
        // A reused box would otherwise still show the previous answer.
        m_countdownBox->setTextValue(QString());
        m_countdownBox->show();
        m_countdownBox->raise();
        m_countdownBox->activateWindow();
    });
}

void ProgramReminders::SetterTimer(const QString& answer)
{
    trapped(QStringLiteral("SetterTimer"), [this, &answer](int& line) {
        // Numbering goes on from the overload above, which traps under the same name.
        line = 3;
        // If m_countdown refuses the answer, the timer stays stopped.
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
        // Digits and AppState are brought up to date before the alarm starts, so they already show
        // the end of the countdown.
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
    // Anything outside 0 to 9 selects picture 10.
    const auto picture = [](int n) { return n < 0 || n > 9 ? 10 : n; };
    for (int i = 0; i < 2; ++i) {
        if (QLabel* box = m_sv.CMdig[size_t(i)])
            box->setPixmap(Skin::picture(Skin::countdownMinuteDigit(picture(d[size_t(i)]))));
        // Entries 0 and 1 of d are the minute digits, 2 and 3 the second digits; a label that is
        // null is skipped.
        if (QLabel* box = m_sv.CSdig[size_t(i)])
            box->setPixmap(Skin::picture(Skin::countdownSecondDigit(picture(d[size_t(i) + 2]))));
    }
    const int s = qMax(0, m_countdown.CountdownSeconds());
    // Seconds are padded to two places, minutes are not: 125 gives "2:05". A negative count reads
    // "0:00".
    const QString text = QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
    if (QLabel* box = m_sv.CMdig[0]) {
        box->setAccessibleName(QStringLiteral("Countdown"));
        box->setAccessibleDescription(text);
    }
}

QInputDialog* ProgramReminders::countdownBox() const
{
    return m_countdownBox.data();
}
