#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

// The lines of the sound card's mixer that the program knows.
enum class MixerLine { Speakers, Microphone, WaveOut, LineIn, Auxiliary, CompactDisc, Synthesizer };

// One opened mixer. Volumes are on the scale 0..65535 whatever the hardware's own range; a
// mute value is 0 for sound on, 1 for muted. Calls on a line or control the mixer lacks fail.
class Mixer {
public:
    virtual ~Mixer() = default;

    // Whether the line has a volume control, a mute control.
    virtual bool hasVolume(MixerLine line) const = 0;
    virtual bool hasMute(MixerLine line) const = 0;
    // Bounds of the line's volume control (0..65535 here).
    virtual qint32 minimum(MixerLine line) const = 0;
    virtual qint32 maximum(MixerLine line) const = 0;
    // Reads or sets the line's volume (0..65535) or mute (1 muted); false when it has none.
    virtual bool volume(MixerLine line, qint32* value) const = 0;
    virtual bool setVolume(MixerLine line, qint32 value) = 0;
    virtual bool mute(MixerLine line, qint32* value) const = 0;
    virtual bool setMute(MixerLine line, qint32 value) = 0;
};

// Opens the system's mixer (device 0: ALSA's "default"); nullptr with a reason when there is none.
std::unique_ptr<Mixer> openMixer(QString* error = nullptr);

// Tests put their own mixer behind openMixer; an empty function restores the system's.
using MixerOpener = std::function<std::unique_ptr<Mixer>(QString* error)>;
void installMixerOpener(MixerOpener opener);

// While sound may be needed soon the program keeps the system's mixer open, and openMixer hands
// out handles on that one instead of opening (with ALSA's pulse plugin: connecting) anew. Neither
// call waits: the open and the close run on threads of their own, and until the open has finished
// openMixer opens its own as before. Both may be called again and again. With a test opener
// installed, holding does nothing.
void holdSystemMixer();
void releaseSystemMixer();
// Whether the held mixer is open now.
bool systemMixerHeld();

// The ALSA simple mixer on one device: Master, Mic, PCM, Line, Aux, CD and Synth elements,
// playback volume scaled between 0..65535 and the element's range, mute as the inverted
// playback switch.
class AlsaMixer final : public Mixer {
public:
    // Opens the mixer of an ALSA device ("default", "hw:0"); nullptr with a reason when it cannot.
    static std::unique_ptr<AlsaMixer> open(const QString& device, QString* error = nullptr);
    ~AlsaMixer() override;
    Q_DISABLE_COPY(AlsaMixer)

    bool hasVolume(MixerLine line) const override;
    bool hasMute(MixerLine line) const override;
    qint32 minimum(MixerLine) const override { return 0; }
    qint32 maximum(MixerLine) const override { return 65535; }
    bool volume(MixerLine line, qint32* value) const override;
    bool setVolume(MixerLine line, qint32 value) override;
    bool mute(MixerLine line, qint32* value) const override;
    bool setMute(MixerLine line, qint32 value) override;

    // Waits at most timeoutMs for news of a change made by others to reach this mixer; true
    // when some is pending. Reads and writes take the news in themselves, without waiting.
    bool waitForNews(int timeoutMs) const;
    // Whether its device failed under it (a write failed, or its descriptors did).
    bool broken() const;

private:
    AlsaMixer() = default;
    struct Impl;
    std::unique_ptr<Impl> d;
};
