/*
 * Converts the start time to the clock's zone, then installs itself; destruction installs null,
 * whatever clock was there before.
 */
#include "support/fake_clock.h"

FakeClock::FakeClock(const QDateTime& start, const QTimeZone& zone)
    : m_now(start.toTimeZone(zone))
    , m_zone(zone)
{
    Clock::install(this);
}

FakeClock::~FakeClock()
{
    Clock::install(nullptr);
}

QDateTime FakeClock::local(int y, int mo, int d, int h, int mi, int s) const
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), m_zone);
}
