#pragma once

#include <QDateTime>
#include <QTimeZone>

// The one source of the time of day. Nothing else reads the wall clock, so tests can set
// the time and jump it (a jump forward between two ticks looks like a suspend).
class Clock {
public:
    virtual ~Clock() = default;

    // Local wall-clock time, in zone().
    virtual QDateTime now() const = 0;
    // The zone local times are built in: QDateTime(date, time, clock.zone()).
    virtual QTimeZone zone() const = 0;

    QDateTime nowUtc() const { return now().toUTC(); }
    QDate today() const { return now().date(); }
    // Whole seconds since local midnight.
    int secondsSinceMidnight() const { return now().time().msecsSinceStartOfDay() / 1000; }

    // The process-wide clock: the system clock unless a test installed another.
    static Clock& instance();
    static void install(Clock* clock); // nullptr restores the system clock
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    QTimeZone zone() const override;

    // While someone watches for zone changes (WallClockWatch), the system's zone is looked up
    // once and kept, and now() is built in it: reading the clock then asks no file of the
    // system. forgetZone() is for when the zone changed; setZoneWatched(false) stops keeping.
    static void setZoneWatched(bool watched);
    static void forgetZone();
};
