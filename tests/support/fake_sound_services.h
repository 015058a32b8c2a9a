#pragma once

#include "core/ui_port.h"
#include "platform/alsa_mixer.h"
#include "platform/media_player.h"
#include "support/quiet_ui_port.h"

#include <QMap>
#include <QStringList>

// A media player that plays nothing: it records what it was given, and the test makes it
// end or fail.
class FakeMediaPlayer final : public MediaPlayer {
    Q_OBJECT
public:
    bool isAvailable() const override { return available; }
    void setUrl(const QString& address) override;
    QString url() const override { return m_url; }
    int playState() const override { return m_state; }
    void close() override;

    // The media ends as the real player reports it: state 8, then the end of stream.
    void finish();
    void fail(const QString& text = QStringLiteral("could not decode"));

    bool available = true;
    QStringList started; // every address given to setUrl
    int closes = 0;

private:
    QString m_url;
    int m_state = 0;
};

class FakeWavPlayer final : public WavPlayer {
public:
    void playAsync(const QString& path) override { played.append(path); }
    QStringList played;
};

// A mixer with the lines a test gives it; every write is logged as "<line> volume|mute <value>".
class FakeMixer final : public Mixer {
public:
    struct Line {
        bool hasVolume = true;
        bool hasMute = true;
        qint32 minimum = 0;
        qint32 maximum = 65535;
        qint32 volume = 0;
        qint32 mute = 0;
    };
    QMap<MixerLine, Line> lines;
    QStringList* writes = nullptr;

    bool hasVolume(MixerLine l) const override { return lines.contains(l) && lines[l].hasVolume; }
    bool hasMute(MixerLine l) const override { return lines.contains(l) && lines[l].hasMute; }
    qint32 minimum(MixerLine l) const override { return lines.value(l).minimum; }
    qint32 maximum(MixerLine l) const override { return lines.value(l).maximum; }
    bool volume(MixerLine l, qint32* v) const override;
    bool setVolume(MixerLine l, qint32 v) override;
    bool mute(MixerLine l, qint32* v) const override;
    bool setMute(MixerLine l, qint32 v) override;

    static QString name(MixerLine l);
};

// The state of a fake sound card that outlives each opened mixer, as the real card does.
class FakeSoundCard {
public:
    FakeSoundCard(); // installs itself behind openMixer; every line present
    ~FakeSoundCard(); // puts the system's mixer back
    QMap<MixerLine, FakeMixer::Line> lines;
    QStringList writes;
    bool present = true;
    int opens = 0;
};

// A UiPort that records the scroller, the message boxes and the beeps.
class SoundUiPort final : public QuietTestUiPort {
public:
    SoundUiPort() { UiPort::install(this); }
    ~SoundUiPort() override { UiPort::install(nullptr); }
    void addLabMess(const QString& text, const QString& level) override
    {
        scroller.append(level + QStringLiteral(": ") + text);
    }
    void showMessage(const QString& text) override { messages.append(text); }
    void beep() override { ++beeps; }

    QStringList scroller; // "<level>: <text>"
    QStringList messages;
    int beeps = 0;
};
