#pragma once

#include <QtGlobal>

#include <array>
#include <memory>

class Mixer;

// The system mixer for one adjustment: opened when made, closed when released. Six lines:
// speakers (WaveVolume, the master output), microphone, wave output (WaveInVolume), line-in
// (else auxiliary), CD audio and synthesizer. Volumes are written clamped to the line's
// bounds, mutes as given (0 sound on); a line or control the mixer lacks changes nothing and
// reads 0.
class clsVolume {
public:
    clsVolume();
    ~clsVolume();
    Q_DISABLE_COPY(clsVolume)

    qint32 MinWaveVolume() const { return m_lines[Speakers].minimum; }
    qint32 MaxWaveVolume() const { return m_lines[Speakers].maximum; }
    qint32 MinMicVolume() const { return m_lines[Microphone].minimum; }
    qint32 MaxMicVolume() const { return m_lines[Microphone].maximum; }
    qint32 MinWavInVolume() const { return m_lines[WaveOut].minimum; }
    qint32 MaxWavInVolume() const { return m_lines[WaveOut].maximum; }
    qint32 MinLineInVolume() const { return m_lines[LineIn].minimum; }
    qint32 MaxLineInVolume() const { return m_lines[LineIn].maximum; }
    qint32 MinCDVolume() const { return m_lines[CD].minimum; }
    qint32 MaxCDVolume() const { return m_lines[CD].maximum; }
    qint32 MinMidVolume() const { return m_lines[Synth].minimum; }
    qint32 MaxMidVolume() const { return m_lines[Synth].maximum; }

    qint32 WaveVolume() const { return GetControlValue(Speakers, false); }
    qint32 MicroVolume() const { return GetControlValue(Microphone, false); }
    qint32 WaveInVolume() const { return GetControlValue(WaveOut, false); }
    qint32 LineInVolume() const { return GetControlValue(LineIn, false); }
    qint32 CD_Volume() const { return GetControlValue(CD, false); }
    qint32 MIDIVolume() const { return GetControlValue(Synth, false); }
    qint32 WaveMute() const { return GetControlValue(Speakers, true); }
    qint32 MicroMute() const { return GetControlValue(Microphone, true); }
    qint32 WaveInMute() const { return GetControlValue(WaveOut, true); }
    qint32 LineInMute() const { return GetControlValue(LineIn, true); }
    qint32 CD_Mute() const { return GetControlValue(CD, true); }
    qint32 MIDIMute() const { return GetControlValue(Synth, true); }

    void setMIDIMute(qint32 v) { SetControlValue(Synth, true, v); }
    void setWaveVolume(qint32 v) { setVolume(Speakers, v); }
    void setCD_Volume(qint32 v) { setVolume(CD, v); }
    void setWaveInVolume(qint32 v) { setVolume(WaveOut, v); }
    void setMIDIVolume(qint32 v) { setVolume(Synth, v); }
    void setWaveMute(qint32 v) { SetControlValue(Speakers, true, v); }
    void setMicroMute(qint32 v) { SetControlValue(Microphone, true, v); }
    void setWaveInMute(qint32 v) { SetControlValue(WaveOut, true, v); }
    void setLineInMute(qint32 v) { SetControlValue(LineIn, true, v); }
    void setCD_Mute(qint32 v) { SetControlValue(CD, true, v); }

    // Whether a mixer was opened at all.
    bool hasMixer() const { return m_mixer != nullptr; }

private:
    enum Row { Speakers, Microphone, WaveOut, LineIn, CD, Synth, RowCount };
    struct Line {
        int mixerLine = -1; // the mixer's line serving this row
        bool volumeFound = false;
        bool muteFound = false;
        qint32 minimum = 0;
        qint32 maximum = 0;
    };

    bool GetMixerControl(int mixerLine, Line& line);
    void setVolume(Row row, qint32 v);
    bool SetControlValue(Row row, bool mute, qint32 value);
    qint32 GetControlValue(Row row, bool mute) const;

    std::unique_ptr<Mixer> m_mixer;
    std::array<Line, RowCount> m_lines {};
};

// Sets the playback volume (speakers, CD, synthesizer and wave output) to vol, at most 65535.
void AjusterVolume(qint64 vol);
// Clears the mutes of speakers, wave output, synthesizer and CD when the current slot asks for it.
void UnMute();
