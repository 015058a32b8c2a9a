#include "platform/wall_clock_watch.h"

#include "platform/clock.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <ctime>
#include <limits>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {
const QStringList kZoneFiles { QStringLiteral("/etc/localtime"), QStringLiteral("/etc/timezone") };
}

WallClockWatch::WallClockWatch(QObject* parent)
    : QObject(parent)
{
    m_fd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd >= 0 && !arm()) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_fd >= 0) {
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &WallClockWatch::readFd);
    }
    for (const QString& f : kZoneFiles)
        if (QFile::exists(f))
            m_zoneWatch.addPath(f);
    connect(&m_zoneWatch, &QFileSystemWatcher::fileChanged, this, &WallClockWatch::zoneChanged);
    // Told of every change, the system clock can keep the zone instead of asking for it.
    SystemClock::setZoneWatched(watchingZone());
}

WallClockWatch::~WallClockWatch()
{
    SystemClock::setZoneWatched(false);
    if (m_fd >= 0)
        ::close(m_fd);
}

bool WallClockWatch::arm()
{
    // Due so far ahead it never expires; the point is the cancel when the clock is set.
    itimerspec spec {};
    spec.it_value.tv_sec = std::numeric_limits<time_t>::max() / 2;
    return ::timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr) == 0;
}

void WallClockWatch::readFd()
{
    quint64 expirations = 0;
    const ssize_t n = ::read(m_fd, &expirations, sizeof expirations);
    if (n < 0 && errno == ECANCELED) {
        arm();
        emit changed();
    } else if (n < 0 && errno != EAGAIN) {
        // The descriptor is no use any more: stop listening rather than spin on it.
        m_notifier->setEnabled(false);
    }
}

void WallClockWatch::zoneChanged()
{
    // The file is replaced rather than written: watch the new one.
    for (const QString& f : kZoneFiles)
        if (QFile::exists(f) && !m_zoneWatch.files().contains(f))
            m_zoneWatch.addPath(f);
    ::tzset();
    SystemClock::setZoneWatched(watchingZone());
    emit changed();
}
