/*
 * Runs a handler once per clock second by re-arming a single-shot timer from the current time
 * after each timeout, so delays do not add up.
 */
#include "alarm/second_tick.h"

#include "platform/clock.h"

SecondTick::SecondTick(std::function<void()> onTick, QObject* parent)
    : QObject(parent)
    , m_onTick(std::move(onTick))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SecondTick::tick);
}

int SecondTick::msUntilNextTick(const QDateTime& now)
{
    // At .250 this waits 755 ms, ending 5 ms into the next second.
    return 1000 - now.time().msec() + kAfterSecondMs;
}

void SecondTick::start()
{
    m_lastSecond = QDateTime();
    m_running = true;
    armNext();
}

void SecondTick::stop()
{
    m_running = false;
    m_timer.stop();
}

void SecondTick::tick()
{
    const QDateTime now = Clock::instance().now();
    const QDateTime second = now.addMSecs(-now.time().msec());
    if (second != m_lastSecond) {
        m_lastSecond = second;
        if (m_onTick)
            m_onTick();
    }
    // Checked after the handler, which may have called stop.
    if (m_running)
        armNext();
}

void SecondTick::armNext()
{
    m_timer.start(msUntilNextTick(Clock::instance().now()));
}
