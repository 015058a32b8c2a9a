#pragma once

// What the sound side asks of the alarm engine. The running program installs its own for as long
// as it runs (shell/wiring.cpp); tests install one that records.
class SoundHost {
public:
    virtual ~SoundHost() = default;

    // The alarm engine's stop (StopperAlarme): a file the player cannot play ends the ringing
    // through it before the default sound takes over.
    virtual void StopperAlarme() = 0;
};

// The installed host, or while none is installed the sound side's own stop: the player closed
// and the state set to stopped.
SoundHost& soundHost();
void installSoundHost(SoundHost* host); // nullptr goes back to the sound side's own stop
