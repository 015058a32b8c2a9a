/*
 * Stands in for the media player and the sound card's mixer. The player only tracks a state and
 * emits signals when the test calls finish() or fail(). FakeSoundCard hands out a CardMixer for
 * each open; that mixer works on its own copy of the card's lines through a FakeMixer, logs writes
 * straight into the card, and returns the lines when destroyed.
 */
#include "support/fake_sound_services.h"

void FakeMediaPlayer::setUrl(const QString& address)
{
    m_url = address;
    started.append(address);
    // An empty address leaves the player in the same state as close(), but is still recorded in
    // started.
    m_state = address.isEmpty() ? 10 : 3;
}

void FakeMediaPlayer::close()
{
    ++closes;
    m_state = 10;
}

void FakeMediaPlayer::finish()
{
    // The state is set before the signals go out, so a directly connected slot that asks
    // playState() already sees 8.
    m_state = 8;
    emit playStateChange(8);
    emit endOfStream();
}

void FakeMediaPlayer::fail(const QString& text)
{
    m_state = 1;
    emit error(text);
}

bool FakeMixer::volume(MixerLine l, qint32* v) const
{
    if (!hasVolume(l))
        return false;
    *v = lines[l].volume;
    return true;
}

bool FakeMixer::setVolume(MixerLine l, qint32 v)
{
    // A refused write leaves no trace in the log.
    if (!hasVolume(l))
        return false;
    // The value is stored as given, without clamping to minimum and maximum, so a caller's missing
    // clamp shows up in the log.
    lines[l].volume = v;
    if (writes)
        writes->append(name(l) + QStringLiteral(" volume ") + QString::number(v));
    return true;
}

bool FakeMixer::mute(MixerLine l, qint32* v) const
{
    if (!hasMute(l))
        return false;
    *v = lines[l].mute;
    return true;
}

bool FakeMixer::setMute(MixerLine l, qint32 v)
{
    if (!hasMute(l))
        return false;
    lines[l].mute = v;
    if (writes)
        writes->append(name(l) + QStringLiteral(" mute ") + QString::number(v));
    return true;
}

QString FakeMixer::name(MixerLine l)
{
    switch (l) {
    case MixerLine::Speakers:
        return QStringLiteral("speakers");
    case MixerLine::Microphone:
        return QStringLiteral("microphone");
    case MixerLine::WaveOut:
        return QStringLiteral("waveout");
    case MixerLine::LineIn:
        return QStringLiteral("line");
    case MixerLine::Auxiliary:
        return QStringLiteral("aux");
    case MixerLine::CompactDisc:
        return QStringLiteral("cd");
    case MixerLine::Synthesizer:
        return QStringLiteral("synth");
    }
    return {};
}

namespace {

// A mixer over the card's lines that writes them back when it is released.
class CardMixer final : public Mixer {
public:
    // The card must outlive this mixer, whose destructor writes to it. With two mixers open at
    // once, the one released last overwrites the lines of the other.
    explicit CardMixer(FakeSoundCard* card)
        : m_card(card)
    {
        m_mixer.lines = card->lines;
        m_mixer.writes = &card->writes;
    }
    ~CardMixer() override { m_card->lines = m_mixer.lines; }
    bool hasVolume(MixerLine l) const override { return m_mixer.hasVolume(l); }
    bool hasMute(MixerLine l) const override { return m_mixer.hasMute(l); }
    qint32 minimum(MixerLine l) const override { return m_mixer.minimum(l); }
    qint32 maximum(MixerLine l) const override { return m_mixer.maximum(l); }
    bool volume(MixerLine l, qint32* v) const override { return m_mixer.volume(l, v); }
    bool setVolume(MixerLine l, qint32 v) override { return m_mixer.setVolume(l, v); }
    bool mute(MixerLine l, qint32* v) const override { return m_mixer.mute(l, v); }
    bool setMute(MixerLine l, qint32 v) override { return m_mixer.setMute(l, v); }

private:
    FakeSoundCard* m_card;
    FakeMixer m_mixer;
};

} // namespace

FakeSoundCard::FakeSoundCard()
{
    for (MixerLine l : { MixerLine::Speakers, MixerLine::Microphone, MixerLine::WaveOut, MixerLine::LineIn,
             MixerLine::Auxiliary, MixerLine::CompactDisc, MixerLine::Synthesizer })
        lines[l] = FakeMixer::Line {};
    installMixerOpener([this](QString* error) -> std::unique_ptr<Mixer> {
        // Counted before the card's presence is checked, so failed opens count too.
        ++opens;
        if (!present) {
            if (error)
                *error = QStringLiteral("no card");
            return nullptr;
        }
        return std::make_unique<CardMixer>(this);
    });
}

FakeSoundCard::~FakeSoundCard()
{
    // The installed opener captures this card and must not remain once the card is gone.
    installMixerOpener({});
}
