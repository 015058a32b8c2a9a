#pragma once

// Starts the sound of AppState::CurrentSlot according to its kind; sets AlarmState to 1 for
// every sound it starts. A sound that cannot be played is replaced by the default sound.
void Jouer();
// Tells the user, switches the current slot to the default preset for good (saved with the
// settings) and plays it. A radio slot keeps its station: it rings the default preset until the
// alarm is stopped.
void ApplyDefaultSound();
// The alarm was stopped: a slot whose station failed tries its station again next time.
void endRingFallback();
