#pragma once

#include "reminders/reminder_queue.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class ReminderHost;

// "Reminder Display": shows the due reminders one at a time, newest first, and rings each one's
// sound. The scheduler hands it due lines with FireThis.
class ReminderDisplayWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(ReminderDisplayWindow)

public:
    explicit ReminderDisplayWindow(ReminderHost& host, QWidget* parent = nullptr);
    ~ReminderDisplayWindow() override;

    void FireThis(const QString& toFire, qint64 minutesLate = 0);
    QStringList FiredRems() const { return m_queue.FiredRems(); }
    const ReminderQueue& queue() const { return m_queue; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void refresh();
    void done();
    void deleteShown();
    void putOff();
    void unload();

    ReminderHost& m_host;
    ReminderQueue m_queue;
    bool m_loaded = false;

    QLabel* m_labFreq;
    QLabel* m_labPriority;
    QPlainTextEdit* m_mess;
    QLineEdit* m_howMuch;
    QComboBox* m_delayType;
    QLabel* m_notice;
    QLabel* m_late;
};
