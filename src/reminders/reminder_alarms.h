#pragma once

#include "reminders/due_reminders.h"
#include "reminders/reminder_host.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <memory>

class AlarmEngine;
class ReminderDisplayWindow;
class SetReminderWindow;

// The reminders of the running program as the alarm clock rings them: the scheduler's schedule
// (which pending reminder is due, FireThis), the reminder display window and the Set-a-reminder
// window, and the sound of a shown reminder, which rings through the alarm engine and gives the
// wake-up alarm back as it was once the last reminder is handled.
class ReminderAlarms final : public QObject, public DueReminders, public ReminderHost {
    Q_OBJECT
    Q_DISABLE_COPY(ReminderAlarms)
public:
    // The engine is only kept here: it may be built after this object.
    explicit ReminderAlarms(AlarmEngine& engine, QObject* parent = nullptr);
    ~ReminderAlarms() override;

    // LoaderReminders, the start step: reads "reminders.txt" and sorts it.
    void LoaderReminders();

    // ReminderSchedule
    void FireThis(const QString& item) override;
    void ClasserRems() override;
    // DueReminders
    QStringList FiredRems() const override;

    // Opens the one Set-a-reminder window (Alt+N, the Reminders tab's "Add New").
    void newReminder();
    SetReminderWindow* setReminderWindow() const;
    ReminderDisplayWindow* displayWindow() const { return m_display.get(); }

    // ReminderHost
    void StarterAlarme(int slot) override;
    void stopReminderSound() override;
    void remindersChanged() override;

signals:
    // The reminder list changed: the Reminders tab lists the sorted reminders again.
    void listChanged();

private:
    AlarmEngine& m_engine;
    std::unique_ptr<ReminderDisplayWindow> m_display;
    QPointer<SetReminderWindow> m_setWindow;

    // What a reminder's sound interrupted: a snoozed wake-up alarm stays snoozed and a ringing
    // one rings again once the last reminder is handled.
    bool m_reminderRinging = false;
    bool m_snoozeSaved = false;
    bool m_ringingSaved = false;
    QDateTime m_savedSnoozeEnd;
    int m_savedSnoozeSeconds = 0;
    int m_savedSlot = 1;
};
