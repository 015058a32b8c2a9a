#include "platform/clock.h"

#include <charconv>
#include <mutex>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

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

struct KeptZone {
    std::mutex lock;
    bool watched = false;
    std::optional<QTimeZone> zone;
    // The last reading: a minute's work reads the clock a dozen times within a few
    // milliseconds, and building a time in a zone is the costly part of a reading.
    qint64 lastMSecs = 0;
    QDateTime last;
};

KeptZone& keptZone()
{
    static KeptZone kept;
    return kept;
}

// The kept zone, looked up on first use; nullopt while nobody watches for its changes.
std::optional<QTimeZone> watchedZone(KeptZone& k)
{
    if (!k.watched)
        return std::nullopt;
    if (!k.zone)
        k.zone = QTimeZone::systemTimeZone();
    return k.zone;
}

void clearKeptZone(KeptZone& k)
{
    k.zone.reset();
    k.last = QDateTime();
}

} // namespace

SystemClock::SystemClock()
    : m_offsetFile(qgetenv("SOLVANE_CLOCK_OFFSET_FILE"))
{
}

qint64 SystemClock::offsetMs() const
{
    if (m_offsetFile.isEmpty())
        return 0;
    // Plain calls into a small buffer: the clock is read a dozen times at each minute.
    char text[32];
    ssize_t n = -1;
    const int fd = ::open(m_offsetFile.constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        n = ::read(fd, text, sizeof text);
        ::close(fd);
    }
    if (n > 0) {
        const char* end = text + n;
        while (end > text && (end[-1] == '\n' || end[-1] == '\r' || end[-1] == ' '))
            --end;
        qint64 value = 0;
        const char* start = text != end && *text == '+' ? text + 1 : text;
        const auto [at, error] = std::from_chars(start, end, value);
        if (error == std::errc() && at == end && start != end)
            m_offsetMs = value;
    }
    return m_offsetMs;
}

QDateTime SystemClock::now() const
{
    const qint64 ms = QDateTime::currentMSecsSinceEpoch() + offsetMs();
    KeptZone& k = keptZone();
    std::lock_guard<std::mutex> guard(k.lock);
    const std::optional<QTimeZone> z = watchedZone(k);
    if (z && z->isValid()) {
        if (!k.last.isValid() || k.lastMSecs != ms) {
            k.last = QDateTime::fromMSecsSinceEpoch(ms, *z);
            k.lastMSecs = ms;
        }
        return k.last;
    }
    // A zone Qt cannot read: the C library's local time still is right.
    return QDateTime::fromMSecsSinceEpoch(ms);
}

QTimeZone SystemClock::zone() const
{
    KeptZone& k = keptZone();
    std::lock_guard<std::mutex> guard(k.lock);
    if (const std::optional<QTimeZone> z = watchedZone(k))
        return *z;
    return QTimeZone::systemTimeZone();
}

void SystemClock::setZoneWatched(bool watched)
{
    KeptZone& k = keptZone();
    std::lock_guard<std::mutex> guard(k.lock);
    k.watched = watched;
    clearKeptZone(k);
}

void SystemClock::forgetZone()
{
    KeptZone& k = keptZone();
    std::lock_guard<std::mutex> guard(k.lock);
    clearKeptZone(k);
}
