#pragma once

#include <QObject>
#include <QString>

#include <memory>

// The one player of files and streams. Play states carry the numbers the program logs:
// 0 undefined, 1 stopped, 2 paused, 3 playing, 6 buffering, 8 media ended, 10 ready.
class MediaPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~MediaPlayer() override = default;

    // Whether anything can play at all (a backend is present).
    virtual bool isAvailable() const = 0;
    // Starts a local file path or a stream address ("http://..."); an empty address closes.
    // Starting the same address again plays it again from the start.
    virtual void setUrl(const QString& address) = 0;
    // The address last given to setUrl, as given.
    virtual QString url() const = 0;
    // The play state now (the numbers above).
    virtual int playState() const = 0;
    // Stops and lets go of the media.
    virtual void close() = 0;
    // Lets go of what the player keeps open on the sound server while nothing plays; the next
    // start opens it again. Returns whether it let go of anything. A player that keeps nothing
    // open has nothing to do.
    virtual bool release() { return false; }
    // Let go of, and not started since.
    virtual bool isReleased() const { return false; }

signals:
    void playStateChange(int newState); // the play state changed (the numbers above)
    // The media played to its end.
    void endOfStream();
    // The media could not be opened or decoded; errorText says why.
    void error(const QString& errorText);
    // The sound stack did not answer a start within a few seconds (no play, no end, no error):
    // it may be hung, and nothing will be heard from this start.
    void noAnswer();
    // The start went on but none of it can be heard: no real sound output takes it (no sound
    // server, a sound server that went away), or it does not advance. whyText says which.
    void noSound(const QString& whyText);
};

// QMediaPlayer with a QAudioOutput on the default output device (GStreamer backend).
class QtMediaPlayer final : public MediaPlayer {
    Q_OBJECT
public:
    explicit QtMediaPlayer(QObject* parent = nullptr);
    ~QtMediaPlayer() override;

    bool isAvailable() const override;
    void setUrl(const QString& address) override;
    QString url() const override { return m_url; }
    int playState() const override { return m_state; }
    void close() override;
    // Plays to the output device with this id (a sink name) instead of the system's default.
    bool setOutputDevice(const QByteArray& id);
    // The id of the output device played to; empty when the player knew of none and left the
    // choice to the media backend.
    QByteArray outputDeviceId() const;
    // How far the current media has played, in milliseconds.
    qint64 position() const;

private:
    void setState(int state);
    void build();
    struct Impl;
    std::unique_ptr<Impl> d;
    QString m_url;
    QByteArray m_deviceId;
    int m_state = 0;
    bool m_failed = false;
};

// Plays a short WAV file without waiting for it; a new click replaces one still playing.
class WavPlayer {
public:
    virtual ~WavPlayer() = default;
    virtual void playAsync(const QString& path) = 0; // starts the file and returns at once
};

class QtWavPlayer final : public WavPlayer {
public:
    QtWavPlayer();
    ~QtWavPlayer() override;
    void playAsync(const QString& path) override;
    // Plays to the output device with this id (a sink name); false when there is none such.
    bool setOutputDevice(const QByteArray& id);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Chooses the GStreamer media backend unless the user chose another, and its audio sinks: the
// desktop's sound server, else ALSA (never JACK or OSS on its own). Call before the first
// QMediaPlayer. (MIDI files decode through GStreamer's fluidsynth element, which loads the
// General MIDI sound font from /usr/share/sounds/sf2.)
void prepareMediaBackend();
