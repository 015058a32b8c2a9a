#include "platform/alsa_mixer.h"

#include "platform/stuck_sound_stack.h"

#include <alsa/asoundlib.h>

#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

MixerOpener& installedOpener()
{
    static MixerOpener opener;
    return opener;
}

const char* elementName(MixerLine line)
{
    switch (line) {
    case MixerLine::Speakers: return "Master";
    case MixerLine::Microphone: return "Mic";
    case MixerLine::WaveOut: return "PCM";
    case MixerLine::LineIn: return "Line";
    case MixerLine::Auxiliary: return "Aux";
    case MixerLine::CompactDisc: return "CD";
    case MixerLine::Synthesizer: return "Synth";
    }
    return "";
}

constexpr int kLineCount = 7;

} // namespace

namespace {

// The default device's mixer may be a sound server's (ALSA's pulse plugin), and a server that
// hangs would hold up its open for ever. The open runs on a thread of its own; whoever asked
// waits a moment only, and while an open is stuck every other one fails at once.
struct MixerOpening
{
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    bool abandoned = false;
    std::unique_ptr<AlsaMixer> mixer;
    QString error;
};

std::mutex g_stuckLock;
bool g_stuck = false;

constexpr auto kMixerOpenWait = std::chrono::milliseconds(1000);

std::unique_ptr<Mixer> openSystemMixer(QString* error)
{
    {
        std::lock_guard<std::mutex> guard(g_stuckLock);
        if (g_stuck) {
            if (error)
                *error = QStringLiteral("the sound system's mixer does not answer");
            return nullptr;
        }
    }
    auto opening = std::make_shared<MixerOpening>();
    std::thread([opening] {
        QString why;
        std::unique_ptr<AlsaMixer> mixer = AlsaMixer::open(QStringLiteral("default"), &why);
        std::lock_guard<std::mutex> guard(opening->lock);
        opening->finished = true;
        if (opening->abandoned) {
            // Nobody waits any more: let go of it, and let the next open try again.
            mixer.reset();
            std::lock_guard<std::mutex> stuck(g_stuckLock);
            g_stuck = false;
            return;
        }
        opening->mixer = std::move(mixer);
        opening->error = why;
        opening->done.notify_all();
    }).detach();

    std::unique_lock<std::mutex> wait(opening->lock);
    if (!opening->done.wait_for(wait, kMixerOpenWait, [&] { return opening->finished; })) {
        opening->abandoned = true;
        {
            std::lock_guard<std::mutex> guard(g_stuckLock);
            g_stuck = true;
        }
        endWithoutSoundCleanUp();
        if (error)
            *error = QStringLiteral("the sound system's mixer does not answer");
        return nullptr;
    }
    if (!opening->mixer && error)
        *error = opening->error;
    return std::move(opening->mixer);
}

} // namespace

std::unique_ptr<Mixer> openMixer(QString* error)
{
    if (installedOpener())
        return installedOpener()(error);
    return openSystemMixer(error);
}

void installMixerOpener(MixerOpener opener)
{
    installedOpener() = std::move(opener);
}

struct AlsaMixer::Impl
{
    snd_mixer_t* handle = nullptr;
    std::array<snd_mixer_elem_t*, kLineCount> elements {};

    snd_mixer_elem_t* element(MixerLine line) const { return elements[static_cast<int>(line)]; }
    ~Impl()
    {
        if (handle)
            snd_mixer_close(handle);
    }
};

std::unique_ptr<AlsaMixer> AlsaMixer::open(const QString& device, QString* error)
{
    std::unique_ptr<AlsaMixer> mixer(new AlsaMixer);
    mixer->d = std::make_unique<Impl>();
    Impl& d = *mixer->d;
    const QByteArray name = device.toLocal8Bit();
    int rc = snd_mixer_open(&d.handle, 0);
    if (rc >= 0)
        rc = snd_mixer_attach(d.handle, name.constData());
    if (rc >= 0)
        rc = snd_mixer_selem_register(d.handle, nullptr, nullptr);
    if (rc >= 0)
        rc = snd_mixer_load(d.handle);
    if (rc < 0) {
        if (error)
            *error = QString::fromLocal8Bit(snd_strerror(rc));
        return nullptr;
    }
    snd_mixer_selem_id_t* id = nullptr;
    snd_mixer_selem_id_alloca(&id);
    for (int i = 0; i < kLineCount; ++i) {
        snd_mixer_selem_id_set_index(id, 0);
        snd_mixer_selem_id_set_name(id, elementName(static_cast<MixerLine>(i)));
        d.elements[i] = snd_mixer_find_selem(d.handle, id);
    }
    return mixer;
}

AlsaMixer::~AlsaMixer() = default;

bool AlsaMixer::hasVolume(MixerLine line) const
{
    snd_mixer_elem_t* e = d->element(line);
    return e && snd_mixer_selem_has_playback_volume(e);
}

bool AlsaMixer::hasMute(MixerLine line) const
{
    snd_mixer_elem_t* e = d->element(line);
    return e && snd_mixer_selem_has_playback_switch(e);
}

bool AlsaMixer::volume(MixerLine line, qint32* value) const
{
    if (!hasVolume(line))
        return false;
    snd_mixer_elem_t* e = d->element(line);
    long lo = 0, hi = 0, raw = 0;
    if (snd_mixer_selem_get_playback_volume_range(e, &lo, &hi) < 0 || hi <= lo)
        return false;
    if (snd_mixer_selem_get_playback_volume(e, SND_MIXER_SCHN_FRONT_LEFT, &raw) < 0)
        return false;
    *value = static_cast<qint32>(std::lround(double(raw - lo) * 65535.0 / double(hi - lo)));
    return true;
}

bool AlsaMixer::setVolume(MixerLine line, qint32 value)
{
    if (!hasVolume(line))
        return false;
    snd_mixer_elem_t* e = d->element(line);
    long lo = 0, hi = 0;
    if (snd_mixer_selem_get_playback_volume_range(e, &lo, &hi) < 0 || hi <= lo)
        return false;
    // Scaled, not clamped: a control of 0..87 must not read 30000 as "full".
    const qint32 v = qBound(0, value, 65535);
    const long raw = lo + std::lround(double(v) * double(hi - lo) / 65535.0);
    return snd_mixer_selem_set_playback_volume_all(e, raw) >= 0;
}

bool AlsaMixer::mute(MixerLine line, qint32* value) const
{
    if (!hasMute(line))
        return false;
    int on = 1;
    if (snd_mixer_selem_get_playback_switch(d->element(line), SND_MIXER_SCHN_FRONT_LEFT, &on) < 0)
        return false;
    *value = on ? 0 : 1;
    return true;
}

bool AlsaMixer::setMute(MixerLine line, qint32 value)
{
    if (!hasMute(line))
        return false;
    return snd_mixer_selem_set_playback_switch_all(d->element(line), value ? 0 : 1) >= 0;
}
