#include "alarm/refire_guard.h"

#include "core/app_state.h"

namespace {

// The minute a local time shows on the clock, counted from the start of the Julian days.
qint64 wallMinute(const QDateTime& t)
{
    return t.date().toJulianDay() * 1440 + t.time().hour() * 60 + t.time().minute();
}

} // namespace

namespace RefireGuard {

void aimAt(AppState& s, const QDateTime& wakeUp)
{
    s.RefireGuardFor = wakeUp;
}

void raise(AppState& s, int minutes)
{
    s.RefireGuard = minutes;
}

void countDown(AppState& s, const QDateTime& now)
{
    const qint64 gone = s.RefireGuardCounted.isValid()
        ? qMax<qint64>(0, wallMinute(now) - wallMinute(s.RefireGuardCounted))
        : 1;
    s.RefireGuardCounted = now;
    if (s.RefireGuard >= -9)
        s.RefireGuard = int(qMax<qint64>(-10, s.RefireGuard - gone));
}

bool holds(const AppState& s, const QDateTime& wakeUp)
{
    if (s.RefireGuard < 1)
        return false;
    // Minutes put up with no wake-up named hold back whatever is due.
    return !s.RefireGuardFor.isValid() || wallMinute(s.RefireGuardFor) == wallMinute(wakeUp);
}

} // namespace RefireGuard
