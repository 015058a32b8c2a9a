#include "reminders/reminder_alarms.h"

#include "alarm/alarm_engine.h"
#include "core/app_state.h"
#include "reminders/reminder_display_window.h"
#include "reminders/reminder_list.h"
#include "reminders/set_reminder_window.h"

namespace {

bool isReminderSlot(int slot)
{
    return slot == 2 || slot == 3;
}

}

ReminderAlarms::ReminderAlarms(AlarmEngine& engine, QObject* parent)
    : QObject(parent)
    , m_engine(engine)
{
}

ReminderAlarms::~ReminderAlarms()
{
    delete m_setWindow.data();
}

void ReminderAlarms::LoaderReminders()
{
    ::LoaderReminders();
    emit listChanged();
}

void ReminderAlarms::FireThis(const QString& item)
{
    const qint64 late = minutesLate(item);
    if (!m_display)
        m_display = std::make_unique<ReminderDisplayWindow>(*this);
    m_display->FireThis(item, late);
}

QStringList ReminderAlarms::FiredRems() const
{
    return m_display ? m_display->FiredRems() : QStringList();
}

void ReminderAlarms::ClasserRems()
{
    ::ClasserRems();
    emit listChanged();
}

void ReminderAlarms::newReminder()
{
    if (!m_setWindow) {
        m_setWindow = new SetReminderWindow(*this);
        m_setWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_setWindow->show();
    m_setWindow->raise();
    m_setWindow->activateWindow();
}

SetReminderWindow* ReminderAlarms::setReminderWindow() const
{
    return m_setWindow.data();
}

void ReminderAlarms::StarterAlarme(int slot)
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

void ReminderAlarms::stopReminderSound()
{
    AppState& s = AppState::instance();
    const bool stillReminder = m_reminderRinging && isReminderSlot(s.CurrentSlot);
    m_reminderRinging = false;
    // The stop of a reminder's sound leaves the countdown running; one the wake-up alarm carries
    // on after does not say the alarm has been stopped.
    if (stillReminder)
        m_engine.stopReminderSound(m_snoozeSaved || m_ringingSaved);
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

void ReminderAlarms::remindersChanged()
{
    emit listChanged();
}
