/*
 * Keeps ticks by a due time on the monotonic clock, with a single-shot system timer only to wake
 * the program for it. The timer's timeout, an event reaching the application or the event loop
 * about to block can each run the ticks that fell due. beforeSleep then decides whether a wake-up
 * is needed at all.
 */
#include "shell/phase_keeping_timer.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

PhaseKeepingTimer::PhaseKeepingTimer(std::chrono::milliseconds interval, std::function<void()> onTick,
    std::function<bool()> onlyFlipsPhase, QObject* parent)
    : QObject(parent)
    , m_interval(interval)
    , m_onTick(std::move(onTick))
    , m_onlyFlipsPhase(std::move(onlyFlipsPhase))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        runDueTicks();
        beforeSleep();
    });
    if (auto* dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &PhaseKeepingTimer::beforeSleep);
}

PhaseKeepingTimer::~PhaseKeepingTimer()
{
    stop();
}

void PhaseKeepingTimer::start()
{
    if (!m_active && QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    m_active = true;
    m_due = m_now() + m_interval;
    m_armedFor = {};
    m_timer.stop();
    beforeSleep();
}

void PhaseKeepingTimer::stop()
{
    if (m_active && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    m_active = false;
    m_timer.stop();
}

void PhaseKeepingTimer::runDueTicks()
{
    if (!m_active || m_ticking)
        return;
    m_ticking = true;
    // Catches up one tick at a time: with an interval of 500 ms, a due time of 1000 and a clock at
    // 2100, it runs the ticks of 1000, 1500 and 2000 and leaves 2500 as next. The due time moves
    // before the callback, so a tick that calls start() keeps its new phase, and one that calls
    // stop() ends the loop.
    while (m_active && m_now() >= m_due) {
        m_due += m_interval;
        m_onTick();
    }
    m_ticking = false;
}

void PhaseKeepingTimer::beforeSleep()
{
    if (!m_active || m_ticking)
        return;
    runDueTicks();
    if (m_onlyFlipsPhase()) {
        m_timer.stop();
        return;
    }
    // The loop may block many times before one tick; a timer already waiting for this due time is
    // left alone.
    if (m_timer.isActive() && m_armedFor == m_due)
        return;
    // Rounded up: a system timer that came early would only have to wait again.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(m_due - m_now());
    m_armedFor = m_due;
    m_timer.start(std::max(wait, std::chrono::milliseconds(0)));
}

bool PhaseKeepingTimer::eventFilter(QObject* watched, QEvent* event)
{
    // Whatever an event sets off happens after the ticks that fell due before it.
    if (m_active && !m_ticking && m_now() >= m_due)
        runDueTicks();
    return QObject::eventFilter(watched, event);
}
