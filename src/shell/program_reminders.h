#pragma once

#include "reminders/countdown.h"
#include "reminders/reminder_host.h"
#include "reminders/reminder_list.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class AlarmEngine;
class MainWindow;
class QInputDialog;
class ReminderDisplayWindow;
class SetReminderWindow;

// The reminders and the countdown timer of the running program: the list loaded at start, the
// scheduler's due test, the reminder display window and its sounds, the Set-a-reminder window
// and the countdown on the face's small digits.
class ProgramReminders final : public QObject, public ReminderHost {
    Q_OBJECT
    Q_DISABLE_COPY(ProgramReminders)
public:
    ProgramReminders(MainWindow& sv, AlarmEngine& engine, QObject* parent = nullptr);
    ~ProgramReminders() override;

    // The start step: reads "reminders.txt" and sorts it.
    void LoaderReminders();

    // The scheduler's steps. EstimerRem answers 0 for an item due at this minute (on time, or
    // late after a sleep or for a one-time reminder whose time has gone by), else minutes ahead.
    qint64 EstimerRem(const QString& item);
    void FireThis(const QString& item);
    QStringList FiredRems() const;
    void ClasserRems();

    // Alt+N and the Reminders tab's "Add New".
    void newReminder();
    SetReminderWindow* setReminderWindow() const;
    ReminderDisplayWindow* displayWindow() const { return m_display.get(); }

    // The countdown: SetterTimer asks for the minutes in a box that lets everything run on.
    void SetterTimer();
    void SetterTimer(const QString& answer);
    void ResetTimer();
    const Countdown& countdown() const { return m_countdown; }
    bool countdownTicking() const { return m_countdownTimer.isActive(); }
    // The countdown's question box while it is open (nullptr otherwise).
    QInputDialog* countdownBox() const;
    // One second of the countdown.
    void countdownTick();
    // True while a reminder's sound is stopped: that stop leaves the countdown running.
    bool keepsCountdown() const;

    // ReminderHost
    void StarterAlarme(int slot) override;
    void stopReminderSound() override;
    void remindersChanged() override;

signals:
    // The reminder list was loaded or changed.
    void listChanged();

private:
    void showCountdownDigits();
    void takeMinute(const QDateTime& now);

    MainWindow& m_sv;
    AlarmEngine& m_engine;
    std::unique_ptr<ReminderDisplayWindow> m_display;
    QPointer<SetReminderWindow> m_setWindow;
    QPointer<QInputDialog> m_countdownBox;
    Countdown m_countdown;
    QTimer m_countdownTimer;

    // The minute the due test is working on and the latest minute handled before it.
    QDateTime m_minute;
    QDateTime m_lastHandled;

    // The timings of the lines asked about.
    const ReminderTiming& timingOf(const QString& item);
    QHash<QString, ReminderTiming> m_timings;

    // What a reminder's sound interrupted: a snoozed wake-up alarm stays snoozed and a ringing
    // one rings again once the last reminder is handled.
    bool m_reminderRinging = false;
    bool m_snoozeSaved = false;
    bool m_ringingSaved = false;
    QDateTime m_savedSnoozeEnd;
    int m_savedSnoozeSeconds = 0;
    int m_savedSlot = 1;
    bool m_keepCountdown = false;
};
