#pragma once

#include "reminders/countdown.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class AlarmEngine;
class MainWindow;
class QInputDialog;
class ReminderAlarms;
class ReminderDisplayWindow;
class SetReminderWindow;

// The reminders and the countdown timer as the main window offers them: the start's load of the
// reminders, Alt+N's Set-a-reminder window, and the countdown on the face's small digits. The
// reminders themselves (which are due, their windows and their sound) are ReminderAlarms'.
class ProgramReminders final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(ProgramReminders)
public:
    ProgramReminders(
        MainWindow& sv, AlarmEngine& engine, ReminderAlarms& reminders, QObject* parent = nullptr);
    ~ProgramReminders() override;

    // The start step: reads "reminders.txt" and sorts it.
    void LoaderReminders();

    // Alt+N and the Reminders tab's "Add New".
    void newReminder();
    SetReminderWindow* setReminderWindow() const;
    ReminderDisplayWindow* displayWindow() const;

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

private:
    void showCountdownDigits();

    MainWindow& m_sv;
    AlarmEngine& m_engine;
    ReminderAlarms& m_reminders;
    QPointer<QInputDialog> m_countdownBox;
    Countdown m_countdown;
    QTimer m_countdownTimer;
};
