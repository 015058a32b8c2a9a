#pragma once

#include "platform/clock.h"

// A clock the test sets and moves. Installed for its lifetime.
class FakeClock final : public Clock {
public:
    explicit FakeClock(const QDateTime& start, const QTimeZone& zone = QTimeZone("Europe/Berlin"));
    ~FakeClock() override;

    QDateTime now() const override { return m_now; }
    QTimeZone zone() const override { return m_zone; }

    void set(const QDateTime& t) { m_now = t.toTimeZone(m_zone); }
    void advance(qint64 seconds) { m_now = m_now.addSecs(seconds); }

    // A local time of the clock's zone.
    QDateTime local(int y, int mo, int d, int h, int mi, int s = 0) const;

private:
    QDateTime m_now;
    QTimeZone m_zone;
};
