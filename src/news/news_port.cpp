/*
 * Provides the timed wait of the news code: waitSeconds cuts a wait into slices, and
 * EventLoopWaiter runs each slice as a nested event loop that a timer or interrupt ends.
 */
#include "news/news_port.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

bool waitSeconds(NewsWaiter& waiter, double seconds, const std::function<bool()>& stopped)
{
    const qint64 start = waiter.nowMs();
    const double limitMs = seconds * 1000.0;
    for (;;) {
        if (stopped && stopped())
            return false;
        const qint64 elapsed = waiter.nowMs() - start;
        if (elapsed > limitMs)
            return true;
        // Short slices, so that a stop is seen soon even where nothing interrupts the wait.
        const double left = limitMs - static_cast<double>(elapsed);
        // The extra millisecond takes elapsed past the limit, which it must exceed: after 2900 of
        // 3000 ms the slice is 101 ms.
        waiter.runEvents(static_cast<int>(qBound(1.0, left + 1.0, 250.0)));
    }
}

struct EventLoopWaiter::Private {
    QElapsedTimer clock;
    QPointer<QEventLoop> loop;
};

EventLoopWaiter::EventLoopWaiter()
    : d(new Private)
{
    d->clock.start();
}

EventLoopWaiter::~EventLoopWaiter()
{
    delete d;
}

qint64 EventLoopWaiter::nowMs() const
{
    return d->clock.elapsed();
}

void EventLoopWaiter::runEvents(int ms)
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(qMax(0, ms));
    // Set just while exec runs, so interrupt ends the present wait and does nothing between waits.
    d->loop = &loop;
    loop.exec();
    d->loop = nullptr;
}

void EventLoopWaiter::interrupt()
{
    if (d->loop)
        d->loop->quit();
}
