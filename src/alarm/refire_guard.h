#pragma once

#include <QDateTime>

struct AppState;

// The re-fire guard keeps a wake-up alarm that has just rung from ringing again: the clock set
// back over it, the hour that autumn repeats, a morning sequence still running. Its minutes are
// AppState::RefireGuard (the alarm may ring while they are below 1). They are counted down in
// wall-clock time, as the clock shows it, so a suspend, a sleep gap or a clock put forward ages
// the guard as well as each minute the scheduler handles. And it holds back only the wake-up it
// was put up for (AppState::RefireGuardFor): another scheduled time, or a wake-up time moved on
// from the keyboard, is a new alarm and rings.
namespace RefireGuard {

// The wake-up about to ring (or to be refused because the alarm is off): what the guard's
// minutes hold back from now on.
void aimAt(AppState& s, const QDateTime& wakeUp);
// Puts the guard up for the wake-up aimed at: `minutes` before it may ring again.
void raise(AppState& s, int minutes);
// Each handled minute: lowers the minutes by the wall-clock minutes gone by since they were
// last counted (at least one after the start; none for a clock that went back), while they are
// at least -9, never below -10.
void countDown(AppState& s, const QDateTime& now);
// Whether the guard holds back the wake-up due at `wakeUp` (its date and minute as the clock
// shows them).
bool holds(const AppState& s, const QDateTime& wakeUp);

} // namespace RefireGuard
