#include "platform/timer_wake.h"

#include <QSocketNotifier>
#include <QTimer>

#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

TimerWake::TimerWake(QObject* parent)
    : QObject(parent)
{
    // The steady clock, as Qt's timers: both stand still in a suspend.
    m_fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd >= 0) {
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &TimerWake::readFd);
    }
}

TimerWake::~TimerWake()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void TimerWake::follow(const QTimer& timer)
{
    const int remaining = timer.isActive() ? timer.remainingTime() : -1;
    // The timer's remaining time is rounded to the millisecond: one more, so that the loop never
    // wakes just before the timer is due and has to sleep again for the rest.
    set(remaining >= kShortestWaitMs ? remaining + 1 : -1);
}

void TimerWake::set(qint64 ms)
{
    if (m_fd < 0)
        return;
    itimerspec spec {};
    if (ms > 0) {
        timespec now {};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        const qint64 ns = qint64(now.tv_nsec) + (ms % 1000) * 1000000;
        spec.it_value.tv_sec = now.tv_sec + time_t(ms / 1000) + time_t(ns / 1000000000);
        spec.it_value.tv_nsec = long(ns % 1000000000);
    }
    // A zero time disarms.
    ::timerfd_settime(m_fd, TFD_TIMER_ABSTIME, &spec, nullptr);
}

qint64 TimerWake::msUntilWake() const
{
    itimerspec spec {};
    if (m_fd < 0 || ::timerfd_gettime(m_fd, &spec) != 0)
        return -1;
    if (spec.it_value.tv_sec == 0 && spec.it_value.tv_nsec == 0)
        return -1;
    return qint64(spec.it_value.tv_sec) * 1000 + (spec.it_value.tv_nsec + 999999) / 1000000;
}

void TimerWake::readFd()
{
    // Waking the loop was all: the timer fires on its own in this same pass.
    quint64 expirations = 0;
    [[maybe_unused]] const ssize_t n = ::read(m_fd, &expirations, sizeof expirations);
}
