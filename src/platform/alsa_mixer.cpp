#include "platform/alsa_mixer.h"

#include "platform/stuck_sound_stack.h"

#include <alsa/asoundlib.h>
#include <poll.h>

#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

MixerOpener& installedOpener()
{
    static MixerOpener opener;
    return opener;
}

const char* elementName(MixerLine line)
{
    switch (line) {
    case MixerLine::Speakers:
        return "Master";
    case MixerLine::Microphone:
        return "Mic";
    case MixerLine::WaveOut:
        return "PCM";
    case MixerLine::LineIn:
        return "Line";
    case MixerLine::Auxiliary:
        return "Aux";
    case MixerLine::CompactDisc:
        return "CD";
    case MixerLine::Synthesizer:
        return "Synth";
    }
    return "";
}

constexpr int kLineCount = 7;

} // namespace

namespace {

// The default device's mixer may be a sound server's (ALSA's pulse plugin), and a server that
// hangs would hold up its open for ever. The open runs on a thread of its own; whoever asked
// waits a moment only, and while an open is stuck every other one fails at once.
struct MixerOpening {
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

std::unique_ptr<AlsaMixer> openSystemMixer(QString* error)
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

namespace {

// The held mixer and the lock its handles share.
struct HeldMixer {
    std::mutex use;
    std::unique_ptr<AlsaMixer> mixer;
};

// A close can talk to the sound server: whoever lets go of the held mixer last leaves the
// closing to a thread of its own.
std::shared_ptr<HeldMixer> closedAside(std::unique_ptr<AlsaMixer> mixer)
{
    auto* held = new HeldMixer;
    held->mixer = std::move(mixer);
    return std::shared_ptr<HeldMixer>(held, [](HeldMixer* h) { std::thread([h] { delete h; }).detach(); });
}

struct MixerHold {
    std::mutex lock;
    bool wanted = false;
    bool opening = false;
    std::shared_ptr<HeldMixer> held;
};

// Never destroyed: a mixer still held at exit goes with the process.
MixerHold& mixerHold()
{
    static auto* hold = new MixerHold;
    return *hold;
}

// What openMixer hands out while the mixer is held.
class HeldMixerHandle final : public Mixer {
    std::shared_ptr<HeldMixer> m_held;

    // Handles may be used from more than one thread.
    template <typename F> auto with(F f) const
    {
        std::lock_guard<std::mutex> guard(m_held->use);
        return f(*m_held->mixer);
    }

public:
    explicit HeldMixerHandle(std::shared_ptr<HeldMixer> held)
        : m_held(std::move(held))
    {
    }

    bool hasVolume(MixerLine line) const override
    {
        return with([&](AlsaMixer& m) { return m.hasVolume(line); });
    }
    bool hasMute(MixerLine line) const override
    {
        return with([&](AlsaMixer& m) { return m.hasMute(line); });
    }
    qint32 minimum(MixerLine line) const override
    {
        return with([&](AlsaMixer& m) { return m.minimum(line); });
    }
    qint32 maximum(MixerLine line) const override
    {
        return with([&](AlsaMixer& m) { return m.maximum(line); });
    }
    bool volume(MixerLine line, qint32* value) const override
    {
        return with([&](AlsaMixer& m) { return m.volume(line, value); });
    }
    bool setVolume(MixerLine line, qint32 value) override
    {
        return with([&](AlsaMixer& m) { return m.setVolume(line, value); });
    }
    bool mute(MixerLine line, qint32* value) const override
    {
        return with([&](AlsaMixer& m) { return m.mute(line, value); });
    }
    bool setMute(MixerLine line, qint32 value) override
    {
        return with([&](AlsaMixer& m) { return m.setMute(line, value); });
    }
};

bool mixerStuck()
{
    std::lock_guard<std::mutex> guard(g_stuckLock);
    return g_stuck;
}

} // namespace

std::unique_ptr<Mixer> openMixer(QString* error)
{
    if (installedOpener())
        return installedOpener()(error);
    {
        MixerHold& hold = mixerHold();
        std::lock_guard<std::mutex> guard(hold.lock);
        if (hold.held) {
            bool broken = false;
            {
                std::lock_guard<std::mutex> use(hold.held->use);
                broken = hold.held->mixer->broken();
            }
            if (!broken)
                return std::make_unique<HeldMixerHandle>(hold.held);
            // The sound server went away under it: the next hold opens a new one.
            hold.held.reset();
        }
    }
    return openSystemMixer(error);
}

void holdSystemMixer()
{
    if (installedOpener())
        return;
    MixerHold& hold = mixerHold();
    {
        std::lock_guard<std::mutex> guard(hold.lock);
        hold.wanted = true;
        // One open at a time; none at all while one is stuck in a server that does not answer.
        if (hold.held || hold.opening || mixerStuck())
            return;
        hold.opening = true;
    }
    // The same bounded open as any other: a stuck one fails the opens after it at once.
    std::thread([] {
        std::unique_ptr<AlsaMixer> mixer = openSystemMixer(nullptr);
        MixerHold& hold = mixerHold();
        std::unique_lock<std::mutex> guard(hold.lock);
        hold.opening = false;
        if (hold.wanted && mixer) {
            hold.held = closedAside(std::move(mixer));
            return;
        }
        // Let go of before it was ever used: closed here.
        guard.unlock();
        mixer.reset();
    }).detach();
}

void releaseSystemMixer()
{
    std::shared_ptr<HeldMixer> letGo;
    MixerHold& hold = mixerHold();
    std::lock_guard<std::mutex> guard(hold.lock);
    hold.wanted = false;
    letGo = std::move(hold.held);
}

bool systemMixerHeld()
{
    MixerHold& hold = mixerHold();
    std::lock_guard<std::mutex> guard(hold.lock);
    return hold.held != nullptr;
}

void installMixerOpener(MixerOpener opener)
{
    installedOpener() = std::move(opener);
}

struct AlsaMixer::Impl {
    snd_mixer_t* handle = nullptr;
    std::array<snd_mixer_elem_t*, kLineCount> elements {};

    // Set once the mixer's device failed under it (a sound server gone away).
    bool broken = false;

    snd_mixer_elem_t* element(MixerLine line) const { return elements[static_cast<int>(line)]; }

    void findElements()
    {
        snd_mixer_selem_id_t* id = nullptr;
        snd_mixer_selem_id_alloca(&id);
        for (int i = 0; i < kLineCount; ++i) {
            snd_mixer_selem_id_set_index(id, 0);
            snd_mixer_selem_id_set_name(id, elementName(static_cast<MixerLine>(i)));
            elements[i] = snd_mixer_find_selem(handle, id);
        }
    }

    // What the mixer's descriptors say after waiting at most timeoutMs.
    unsigned short pending(int timeoutMs)
    {
        const int count = snd_mixer_poll_descriptors_count(handle);
        if (count <= 0)
            return 0;
        std::vector<pollfd> fds(static_cast<size_t>(count));
        const int n = snd_mixer_poll_descriptors(handle, fds.data(), static_cast<unsigned>(count));
        if (n <= 0 || ::poll(fds.data(), static_cast<nfds_t>(n), timeoutMs) <= 0)
            return 0;
        unsigned short revents = 0;
        if (snd_mixer_poll_descriptors_revents(handle, fds.data(), static_cast<unsigned>(n), &revents) < 0)
            return 0;
        return revents;
    }

    // The simple mixer keeps the values it last saw and skips a write of the same value: a
    // mixer kept open takes in what others changed meanwhile before it reads or writes.
    void takeInNews()
    {
        const unsigned short revents = pending(0);
        if (revents & (POLLERR | POLLHUP | POLLNVAL))
            broken = true;
        if (!(revents & POLLIN))
            return;
        if (snd_mixer_handle_events(handle) < 0)
            broken = true;
        // The news may have taken elements away (a card's controls) or brought them.
        findElements();
    }

    bool wrote(int rc)
    {
        if (rc < 0)
            broken = true;
        return rc >= 0;
    }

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
    if (rc >= 0) {
        // Taking in news must never wait for more.
        snd_hctl_t* hctl = nullptr;
        if (snd_mixer_get_hctl(d.handle, name.constData(), &hctl) >= 0)
            snd_hctl_nonblock(hctl, 1);
        rc = snd_mixer_selem_register(d.handle, nullptr, nullptr);
    }
    if (rc >= 0)
        rc = snd_mixer_load(d.handle);
    if (rc < 0) {
        if (error)
            *error = QString::fromLocal8Bit(snd_strerror(rc));
        return nullptr;
    }
    d.findElements();
    return mixer;
}

AlsaMixer::~AlsaMixer() = default;

bool AlsaMixer::broken() const
{
    return d->broken;
}

bool AlsaMixer::waitForNews(int timeoutMs) const
{
    // A descriptor may wake without news for this mixer: wait on until the time is up.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        if (d->pending(static_cast<int>(left.count())) & POLLIN)
            return true;
    }
}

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
    d->takeInNews();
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
    d->takeInNews();
    snd_mixer_elem_t* e = d->element(line);
    long lo = 0, hi = 0;
    if (snd_mixer_selem_get_playback_volume_range(e, &lo, &hi) < 0 || hi <= lo)
        return false;
    // Scaled, not clamped: a control of 0..87 must not read 30000 as "full".
    const qint32 v = qBound(0, value, 65535);
    const long raw = lo + std::lround(double(v) * double(hi - lo) / 65535.0);
    return d->wrote(snd_mixer_selem_set_playback_volume_all(e, raw));
}

bool AlsaMixer::mute(MixerLine line, qint32* value) const
{
    if (!hasMute(line))
        return false;
    d->takeInNews();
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
    d->takeInNews();
    return d->wrote(snd_mixer_selem_set_playback_switch_all(d->element(line), value ? 0 : 1));
}
