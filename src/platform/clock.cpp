#include "platform/clock.h"

namespace {
Clock* g_installed = nullptr;
}

Clock& Clock::instance()
{
    static SystemClock systemClock;
    return g_installed ? *g_installed : systemClock;
}

void Clock::install(Clock* clock)
{
    g_installed = clock;
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

QTimeZone SystemClock::zone() const
{
    return QTimeZone::systemTimeZone();
}
