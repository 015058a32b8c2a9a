#include "platform/media_player.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QDir>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QUrl>

namespace {

// The play-state numbers the program logs and reads back.
constexpr int kUndefined = 0;
constexpr int kStopped = 1;
constexpr int kPaused = 2;
constexpr int kPlaying = 3;
constexpr int kBuffering = 6;
constexpr int kMediaEnded = 8;
constexpr int kReady = 10;

QUrl urlFor(const QString& address)
{
    // Anything with a scheme of two letters or more is a stream; the rest is a file path.
    const QUrl url(address, QUrl::StrictMode);
    if (url.isValid() && url.scheme().size() > 1 && url.scheme() != QLatin1String("file"))
        return url;
    if (url.isValid() && url.scheme() == QLatin1String("file"))
        return url;
    return QUrl::fromLocalFile(QFileInfo(address).absoluteFilePath());
}

bool findOutput(const QByteArray& id, QAudioDevice* device)
{
    for (const QAudioDevice& d : QMediaDevices::audioOutputs()) {
        if (d.id() == id) {
            *device = d;
            return true;
        }
    }
    return false;
}

} // namespace

void prepareMediaBackend()
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    // Qt plays through GStreamer's autoaudiosink, which tries every audio sink by rank. Without a
    // sound server it would go on to JACK, whose client can wait for ever on a lock a killed
    // program left behind. Only the sound server's sink and ALSA's stay candidates.
    // MP3 (the supplied sounds and most of the user's) decodes through mpg123: left to the
    // ranks, FFmpeg's decoder wins, and its libraries stay loaded for the rest of the run, some
    // 30 MiB resident. FFmpeg still decodes what mpg123 cannot. The user's own ranks, after
    // ours, still win.
    static const QByteArray ours = QByteArrayLiteral(
        "jackaudiosink:NONE,openalsink:NONE,osssink:NONE,oss4sink:NONE,mpg123audiodec:PRIMARY");
    const QByteArray ranks = qgetenv("GST_PLUGIN_FEATURE_RANK");
    if (!ranks.startsWith(ours))
        qputenv("GST_PLUGIN_FEATURE_RANK", ranks.isEmpty() ? ours : ours + ',' + ranks);
}

struct QtMediaPlayer::Impl {
    QMediaPlayer player;
    QAudioOutput output;
};

QtMediaPlayer::QtMediaPlayer(QObject* parent)
    : MediaPlayer(parent)
{
    prepareMediaBackend();
    build();
}

void QtMediaPlayer::build()
{
    m_failed = false;
    d = std::make_unique<Impl>();
    if (!m_deviceId.isEmpty()) {
        QAudioDevice device;
        if (findOutput(m_deviceId, &device))
            d->output.setDevice(device);
    }
    d->output.setVolume(1.0f);
    d->player.setAudioOutput(&d->output);

    connect(&d->player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        switch (status) {
        case QMediaPlayer::LoadingMedia:
        case QMediaPlayer::BufferingMedia:
        case QMediaPlayer::StalledMedia:
            setState(kBuffering);
            break;
        case QMediaPlayer::EndOfMedia:
            setState(kMediaEnded);
            emit endOfStream();
            break;
        case QMediaPlayer::InvalidMedia:
            // errorOccurred reports it.
            break;
        default:
            break;
        }
    });
    connect(&d->player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState s) {
        if (s == QMediaPlayer::PlayingState)
            setState(kPlaying);
        else if (s == QMediaPlayer::PausedState)
            setState(kPaused);
        else if (m_state != kMediaEnded)
            setState(d->player.source().isEmpty() ? kReady : kStopped);
    });
    connect(
        &d->player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error e, const QString& text) {
            if (e == QMediaPlayer::NoError)
                return;
            m_failed = true;
            setState(kStopped);
            emit error(text.isEmpty() ? QStringLiteral("media error %1").arg(int(e)) : text);
        });
}

QtMediaPlayer::~QtMediaPlayer() = default;

bool QtMediaPlayer::isAvailable() const
{
    return d->player.isAvailable();
}

void QtMediaPlayer::setState(int state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit playStateChange(state);
}

void QtMediaPlayer::setUrl(const QString& address)
{
    m_url = address;
    // After an error the old pipeline can still report more of it, which would be charged to
    // the next source: a failed player is replaced by a fresh one.
    if (m_failed)
        build();
    // The player ignores a source equal to the current one (no new load, no new error), so
    // every start loads afresh.
    d->player.stop();
    d->player.setSource(QUrl());
    if (address.isEmpty()) {
        setState(kReady);
        return;
    }
    m_state = kUndefined;
    d->player.setSource(urlFor(address));
    d->player.play();
}

bool QtMediaPlayer::setOutputDevice(const QByteArray& id)
{
    QAudioDevice device;
    if (!findOutput(id, &device))
        return false;
    m_deviceId = id;
    d->output.setDevice(device);
    return true;
}

QByteArray QtMediaPlayer::outputDeviceId() const
{
    return d->output.device().id();
}

qint64 QtMediaPlayer::position() const
{
    return d->player.position();
}

void QtMediaPlayer::close()
{
    d->player.stop();
    d->player.setSource(QUrl());
    setState(kReady);
}

struct QtWavPlayer::Impl {
    QSoundEffect effect;
};

QtWavPlayer::QtWavPlayer()
{
    prepareMediaBackend();
    d = std::make_unique<Impl>();
}

QtWavPlayer::~QtWavPlayer() = default;

void QtWavPlayer::playAsync(const QString& path)
{
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    if (d->effect.source() != url)
        d->effect.setSource(url);
    else
        d->effect.stop();
    // play() waits for the load when the file is still loading.
    d->effect.play();
}

bool QtWavPlayer::setOutputDevice(const QByteArray& id)
{
    QAudioDevice device;
    if (!findOutput(id, &device))
        return false;
    d->effect.setAudioDevice(device);
    return true;
}
