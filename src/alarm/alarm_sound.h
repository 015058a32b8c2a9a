#pragma once

#include <QString>

// What the alarm engine asks of the sound side. The sound code adapts itself to this; tests use
// a recording fake.
class AlarmSound {
public:
    virtual ~AlarmSound() = default;

    // The dispatcher: starts the sound of CurrentSlot (sets AlarmState to 1 when a sound started).
    virtual void Jouer() = 0;
    // Plays the silent file, which also replaces whatever the player was playing.
    virtual void JouerUnSilence() = 0;
    // The built-in player's close: stops and forgets the current media.
    virtual void closePlayer() = 0;
    // Mixer level 0..65535.
    virtual void AjusterVolume(qint32 level) = 0;
    // Clears the mixer mutes when the current slot's auto-unmute is on.
    virtual void UnMute() = 0;
    // The built-in player's play state as a whole number (the media player's numbering).
    virtual int playState() const = 0;
    // The play state's text box: written every second; the text "finished" ends the playback.
    virtual void writeDdetest(const QString& text) = 0;
    // A command of the audio-CD interpreter: "pause cdaudio", "resume cdaudio", "stop cdaudio".
    virtual void mciCommand(const QString& command) = 0;
    // Plays another random CD track and sets NextTrackSwitch.
    virtual void CDRandomJouer() = 0;
    // The system beep.
    virtual void beep() = 0;
};

// A sound side that does nothing (until the real one is installed, and for logic tests).
class SilentAlarmSound final : public AlarmSound {
public:
    void Jouer() override { }
    void JouerUnSilence() override { }
    void closePlayer() override { }
    void AjusterVolume(qint32) override { }
    void UnMute() override { }
    int playState() const override { return 0; }
    void writeDdetest(const QString&) override { }
    void mciCommand(const QString&) override { }
    void CDRandomJouer() override { }
    void beep() override { }
};
