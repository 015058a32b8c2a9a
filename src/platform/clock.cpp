#include "platform/clock.h"

#include <mutex>
#include <optional>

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

namespace {

struct KeptZone
{
    std::mutex lock;
    bool watched = false;
    std::optional<QTimeZone> zone;
};

KeptZone& keptZone()
{
    static KeptZone kept;
    return kept;
}

// The kept zone, looked up on first use; nullopt while nobody watches for its changes.
std::optional<QTimeZone> watchedZone()
{
    KeptZone& k = keptZone();
    std::lock_guard<std::mutex> guard(k.lock);
    if (!k.watched)
        return std::nullopt;
    if (!k.zone)
        k.zone = QTimeZone::systemTimeZone();
    return k.zone;
}

} // namespace

QDateTime SystemClock::now() const
{
    const std::optional<QTimeZone> z = watchedZone();
    if (z && z->isValid())
        return QDateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch(), *z);
    // A zone Qt cannot read: the C library's local time still is right.
    return QDateTime::currentDateTime();
}

QTimeZone SystemClock::zone() const
{
    if (const std::optional<QTimeZone> z = watchedZone())
        return *z;
    return QTimeZone::systemTimeZone();
}

void SystemClock::setZoneWatched(bool watched)
{
    KeptZone& k = keptZone();
    std::lock_guard<std::mutex> guard(k.lock);
    k.watched = watched;
    k.zone.reset();
}

void SystemClock::forgetZone()
{
    KeptZone& k = keptZone();
    std::lock_guard<std::mutex> guard(k.lock);
    k.zone.reset();
}
