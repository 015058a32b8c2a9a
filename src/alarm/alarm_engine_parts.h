#pragma once

// What the alarm engine's files share: alarm_engine.cpp (building it, the entry points for other
// subsystems), alarm_minute.cpp (the per-minute scheduler), alarm_firing.cpp (firing and starting
// a sound), alarm_ringing.cpp (the ringing tick) and alarm_stop.cpp (snooze, stop, the play button
// and sleep music). Not for use outside the engine.
#include "alarm/wake_time.h"
#include "core/app_error.h"
#include "core/app_state.h"
#include "core/number_text.h"
#include "core/ui_port.h"
#include "platform/clock.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace AlarmParts {

inline const QString kStartMusicCd = QStringLiteral("Start Music CD");
inline const QString kRandomCd = QStringLiteral("Play Random tracks from music CD");

inline AppState& state()
{
    return AppState::instance();
}

inline UiPort& ui()
{
    return UiPort::instance();
}

// The slot whose per-slot settings apply; 7 (a silent reminder) rings slot 2.
inline int checkedSlot(int slot, int line)
{
    if (slot == kSilentReminderSlot)
        slot = 2;
    if (slot < 0 || slot >= kSlotCount)
        throw AppError(9, QStringLiteral("Subscript out of range (line %1)").arg(line));
    return slot;
}

inline QString slotKind(int slot)
{
    return NumberText::trimTrailingBlanks(state().record.soundKind[checkedSlot(slot, 0)]);
}

inline QDateTime variantTime(const QVariant& v)
{
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime() : QDateTime();
}

// Whether the second t came in (after, upTo]: seen by this tick, not by the one before.
inline bool reachedSince(const QDateTime& t, const QDateTime& after, const QDateTime& upTo)
{
    return wholeSecondsBetween(after, t) > 0 && wholeSecondsBetween(t, upTo) >= 0;
}

} // namespace AlarmParts
