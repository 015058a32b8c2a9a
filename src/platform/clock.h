#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>

#include <atomic>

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
    // Tests of the built program start it with SOLVANE_CLOCK_OFFSET_FILE naming a file that holds
    // how many milliseconds this clock runs ahead of the system's (negative: behind). The file is
    // read at every reading, so it can move the clock while the program runs or is stopped: a
    // suspend as the program meets it. A file that cannot be read leaves the offset it read last.
    // Without the variable the system's clock is read as it is.
    SystemClock();

    QDateTime now() const override;
    QTimeZone zone() const override;

    // While someone watches for zone changes (WallClockWatch), the system's zone is looked up
    // once and kept, and now() is built in it: reading the clock then asks no file of the
    // system. forgetZone() is for when the zone changed; setZoneWatched(false) stops keeping.
    static void setZoneWatched(bool watched);
    static void forgetZone();

private:
    qint64 offsetMs() const;

    QByteArray m_offsetFile;
    mutable std::atomic<qint64> m_offsetMs { 0 };
};
