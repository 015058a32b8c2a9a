#pragma once

#include <QString>

#include <functional>

// What the sound side calls in the alarm engine and in the sound sources built elsewhere.
// shell/wiring.cpp connects each one (a source not built yet is listed there as pending); an
// empty hook takes the documented fallback, so a slot whose source is missing still rings the
// default sound.
namespace SoundHooks {

// The alarm engine's stop. Without it the player is closed and the state set to stopped.
extern std::function<void()> StopperAlarme;
// The folder playlist's pick: plays a random file of the slot's folder (through JouerMP3) and
// sets AlarmState, or applies the default sound itself. Without it the default sound plays.
extern std::function<void()> playFolderPlaylist;
// The audio CD: whether a disc is present, the random-track start and the command strings.
// Without them no disc is present.
extern std::function<bool()> IsCDPresent;
extern std::function<void()> CDRandomInit;
extern std::function<int(const QString& command)> mciSendString;

// Clears every hook (tests).
void reset();

}
