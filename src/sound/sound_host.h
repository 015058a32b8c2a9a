#pragma once

// What the sound side asks of the alarm engine. The running program hands its own to the player's
// error handler (PlayerErrors, player_errors.h); tests hand in one that records.
class SoundHost {
public:
    virtual ~SoundHost() = default;

    // The alarm engine's stop (StopperAlarme): a file the player cannot play ends the ringing
    // through it before the default sound takes over.
    virtual void StopperAlarme() = 0;
};
