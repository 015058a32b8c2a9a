#pragma once

#include <QObject>

class QSocketNotifier;
class QTimer;

// Wakes the event loop on time for a long timer. The kernel lets a poll that waits for a timer
// come back late by a thousandth of the wait (up to a tenth of a second), so a timer due in a
// minute fires up to 60 ms late. A timerfd has no such slack: armed for the same moment, it
// wakes the loop, which then finds the timer due. No extra wake-up: it stands in for the late one.
class TimerWake final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(TimerWake)
public:
    // Waits shorter than this are left to the timer itself (their slack is a millisecond or two).
    static constexpr int kShortestWaitMs = 2000;

    explicit TimerWake(QObject* parent = nullptr);
    ~TimerWake() override;

    // Call after each start of `timer`: wakes the loop when its present wait ends (or not at all
    // for a short wait or a stopped timer).
    void follow(const QTimer& timer);
    // Whether the kernel gave the descriptor this needs.
    bool available() const { return m_fd >= 0; }
    // Milliseconds until the loop is woken (rounded up), or -1 when no wake is set.
    qint64 msUntilWake() const;

private:
    void set(qint64 ms);
    void readFd();

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
};
