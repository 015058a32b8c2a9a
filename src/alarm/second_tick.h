#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <functional>

// A one-second tick that comes just after each full second of the Clock rather than every
// 1000 ms from whenever it started. A plain repeating timer drifts across the second boundary,
// so now and then one second of the clock gets two ticks and the next none.
class SecondTick final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(SecondTick)
public:
    // How long after the full second the tick comes.
    static constexpr int kAfterSecondMs = 5;

    explicit SecondTick(std::function<void()> onTick, QObject* parent = nullptr);

    void start();
    void stop();
    // Started and not stopped, also while its handler runs (which may stop it).
    bool isActive() const { return m_running; }
    // Milliseconds from start or the last tick to the next one.
    int interval() const { return m_timer.interval(); }

    // What the timer does when it is due: the handler, once per second of the Clock (a timer
    // that comes early, still inside the second just handled, only waits again), then the wait
    // for the next second.
    void tick();

    // Milliseconds from now to just after the next full second.
    static int msUntilNextTick(const QDateTime& now);

private:
    void armNext();

    std::function<void()> m_onTick;
    QTimer m_timer;
    QDateTime m_lastSecond;
    bool m_running = false;
};
