/*
 * Opens the system mixer, notes for six rows which mixer line serves each and within which bounds,
 * and sends volume and mute changes through that table. The constructor fills the table once;
 * reads and writes then depend on its found flags. The two free functions each build a clsVolume
 * of their own, so the mixer is open only while they run.
 */
#include "sound/volume.h"

#include "core/app_state.h"
#include "core/logging.h"
#include "core/trap.h"
#include "core/ui_port.h"
#include "platform/alsa_mixer.h"
#include "sound/sound_slots.h"

clsVolume::clsVolume()
{
    QString why;
    m_mixer = openMixer(&why);
    if (!m_mixer) {
        // A fade opens the mixer every second: the box comes once, the log keeps the rest.
        AppState& st = AppState::instance();
        if (!st.NoMixerNoticeShown) {
            st.NoMixerNoticeShown = true;
            UiPort::instance().showMessage(QStringLiteral("No mixer found!"));
        }
        TSlog(QStringLiteral("No mixer found! ") + why);
        // The rows keep their defaults, with nothing found, so later reads give 0 and writes
        // return false.
        return;
    }
    // Must follow the order of Row, because the line at each position fills the row of the same
    // number.
    const MixerLine order[RowCount] = { MixerLine::Speakers, MixerLine::Microphone, MixerLine::WaveOut,
        MixerLine::LineIn, MixerLine::CompactDisc, MixerLine::Synthesizer };
    for (int row = 0; row < RowCount; ++row) {
        GetMixerControl(static_cast<int>(order[row]), m_lines[row]);
        // A failed lookup leaves the row untouched, so its flag still tells whether the auxiliary
        // line has to stand in.
        if (row == LineIn && !m_lines[row].volumeFound)
            GetMixerControl(static_cast<int>(MixerLine::Auxiliary), m_lines[row]);
    }
}

// Defined here because the header only forward-declares Mixer, and unique_ptr needs the complete
// type to delete it.
clsVolume::~clsVolume() = default;

// Needs an open mixer: m_mixer is used without a test.
bool clsVolume::GetMixerControl(int mixerLine, Line& line)
{
    const auto id = static_cast<MixerLine>(mixerLine);
    if (!m_mixer->hasVolume(id))
        return false;
    line.mixerLine = mixerLine;
    line.volumeFound = true;
    line.minimum = m_mixer->minimum(id);
    line.maximum = m_mixer->maximum(id);
    // The mute is looked up on the line whose volume was found.
    line.muteFound = m_mixer->hasMute(id);
    return true;
}

void clsVolume::setVolume(Row row, qint32 v)
{
    // A row that was not found has bounds 0 and 0; the value becomes 0 and SetControlValue then
    // turns it down.
    const Line& line = m_lines[row];
    if (v < line.minimum)
        v = line.minimum;
    if (v > line.maximum)
        v = line.maximum;
    SetControlValue(row, false, v);
}

bool clsVolume::SetControlValue(Row row, bool mute, qint32 value)
{
    const Line& line = m_lines[row];
    if (!m_mixer || !(mute ? line.muteFound : line.volumeFound))
        return false;
    const auto id = static_cast<MixerLine>(line.mixerLine);
    return mute ? m_mixer->setMute(id, value) : m_mixer->setVolume(id, value);
}

// A result of 0 can be a real reading, a missing control or a failed read.
qint32 clsVolume::GetControlValue(Row row, bool mute) const
{
    const Line& line = m_lines[row];
    if (!m_mixer || !(mute ? line.muteFound : line.volumeFound))
        return 0;
    const auto id = static_cast<MixerLine>(line.mixerLine);
    qint32 v = 0;
    const bool ok = mute ? m_mixer->mute(id, &v) : m_mixer->volume(id, &v);
    return ok ? v : 0;
}

void AjusterVolume(qint64 vol)
{
    trapped(QStringLiteral("AjusterVolume"), [&](int& line) {
        line = 1;
        clsVolume volume;
        line = 2;
        // Bounded while still 64 bits wide: 70000 becomes 65535, and 4294967296 would otherwise
        // narrow to 0. Negative values pass and are raised to each row's minimum by setVolume.
        if (vol > 65535)
            vol = 65535;
        if (vol < INT32_MIN)
            vol = INT32_MIN;
        const auto v = static_cast<qint32>(vol);
        line = 3;
        volume.setWaveVolume(v);
        volume.setCD_Volume(v);
        volume.setMIDIVolume(v);
        volume.setWaveInVolume(v);
    });
}

void UnMute()
{
    trapped(QStringLiteral("UnMute"), [&](int& line) {
        line = 1;
        clsVolume volume;
        line = 2;
        const int slot = slotIndex(AppState::instance().CurrentSlot);
        // Leaves only the lambda; the mutes stay as they were.
        if (AppState::instance().record.autoUnmuteOn[slot] == 0)
            return;
        line = 3;
        volume.setWaveMute(0);
        volume.setWaveInMute(0);
        volume.setMIDIMute(0);
        volume.setCD_Mute(0);
    });
}
