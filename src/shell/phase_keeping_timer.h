#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

// A repeating timer that does not wake the program for ticks that would change nothing but a
// phase the ticks themselves keep (such as which tick of two clears a list). When the event
// loop goes to sleep while `onlyFlipsPhase` holds, no system timer is armed; the ticks that
// fell due meanwhile run, in their order, before the next event is handled, so nothing sees
// that they ran late. Otherwise it waits for its next tick as a repeating timer would. Ticks
// keep the phase of start() on the monotonic clock, as a repeating QTimer does.
class PhaseKeepingTimer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(PhaseKeepingTimer)
public:
    using Clock = std::chrono::steady_clock;

    PhaseKeepingTimer(std::chrono::milliseconds interval, std::function<void()> onTick,
        std::function<bool()> onlyFlipsPhase, QObject* parent = nullptr);
    ~PhaseKeepingTimer() override;

    void start();
    void stop();
    bool isActive() const { return m_active; }
    // A system timer waits for the next tick (the program will wake for it).
    bool isArmed() const { return m_timer.isActive(); }
    // Where the next tick lies on the monotonic clock.
    Clock::time_point nextTick() const { return m_due; }

    // Runs the ticks whose time has come.
    void runDueTicks();
    // What the timer does when the event loop is about to sleep: arm a system timer for the
    // next tick, or none when that tick would only flip the phase.
    void beforeSleep();

    // Tests set the monotonic clock.
    void setClockForTest(std::function<Clock::time_point()> now) { m_now = std::move(now); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::chrono::milliseconds m_interval;
    std::function<void()> m_onTick;
    std::function<bool()> m_onlyFlipsPhase;
    std::function<Clock::time_point()> m_now = [] { return Clock::now(); };
    QTimer m_timer;
    Clock::time_point m_due {};
    Clock::time_point m_armedFor {};
    bool m_active = false;
    bool m_ticking = false;
};
