/*
 * Drives AjusterVolume, UnMute and clsVolume against a fake card and compares the mixer writes
 * they cause. The card's write log fills at once, while its lines are copied into a mixer when one
 * is opened and copied back when that mixer is released. Tests therefore set up the lines first
 * and rely mostly on the log, which also shows the order of the writes.
 */
#include "sound_fixture.h"

#include "sound/volume.h"

namespace {

class VolumeTest : public SoundFixture {
protected:
    FakeSoundCard card;
};

TEST_F(VolumeTest, AjusterVolumeWritesFourLinesInOrderWithinTheirBounds)
{
    // Bounds other than the default 0 and 65535 show that each line is clamped to its own: 70000
    // becomes 40000 on the synth, and -5 becomes 100 on the CD.
    card.lines[MixerLine::CompactDisc].minimum = 100;
    card.lines[MixerLine::Synthesizer].maximum = 40000;
    struct Case {
        qint64 asked;
        QStringList writes;
    };
    const Case cases[] = {
        { 70000,
            { "speakers volume 65535", "cd volume 65535", "synth volume 40000", "waveout volume 65535" } },
        { 30000,
            { "speakers volume 30000", "cd volume 30000", "synth volume 30000", "waveout volume 30000" } },
        { -5, { "speakers volume 0", "cd volume 100", "synth volume 0", "waveout volume 0" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        card.writes.clear();
        AjusterVolume(c.asked);
        EXPECT_EQ(card.writes, c.writes);
    }
    // The microphone and line-in are never touched.
    EXPECT_EQ(card.lines[MixerLine::Microphone].volume, 0);
    EXPECT_EQ(card.lines[MixerLine::LineIn].volume, 0);
}

TEST_F(VolumeTest, MissingLinesChangeNothingAndReadZero)
{
    // The CD line is gone altogether, while the synth keeps its volume and loses only its mute.
    card.lines.remove(MixerLine::CompactDisc);
    card.lines[MixerLine::Synthesizer].hasMute = false;
    AjusterVolume(30000);
    EXPECT_EQ(
        card.writes, (QStringList { "speakers volume 30000", "synth volume 30000", "waveout volume 30000" }));

    clsVolume v;
    EXPECT_EQ(v.CD_Volume(), 0);
    EXPECT_EQ(v.MaxCDVolume(), 0);
    EXPECT_EQ(v.WaveVolume(), 30000);
    EXPECT_EQ(v.MIDIMute(), 0);
    card.writes.clear();
    v.setCD_Mute(1);
    v.setMIDIMute(1);
    EXPECT_TRUE(card.writes.isEmpty());
}

TEST_F(VolumeTest, LineInFallsBackToTheAuxiliaryLine)
{
    // The line-in still has its mute, yet the mute below is expected on the auxiliary line: it
    // follows the line that supplied the volume.
    card.lines[MixerLine::LineIn].hasVolume = false;
    card.lines[MixerLine::Auxiliary].maximum = 32000;
    card.lines[MixerLine::Auxiliary].volume = 1234;
    clsVolume v;
    EXPECT_EQ(v.MaxLineInVolume(), 32000);
    EXPECT_EQ(v.LineInVolume(), 1234);
    v.setLineInMute(1);
    EXPECT_EQ(card.writes, QStringList { "aux mute 1" });
}

TEST_F(VolumeTest, MuteIsOnlyFoundOnALineWithAVolume)
{
    // The fake would still accept a mute on this line, so its absence from the log is UnMute's
    // doing.
    card.lines[MixerLine::WaveOut].hasVolume = false;
    card.lines[MixerLine::WaveOut].mute = 1;
    st().record.autoUnmuteOn[1] = 1;
    st().CurrentSlot = 1;
    UnMute();
    EXPECT_EQ(card.writes, (QStringList { "speakers mute 0", "synth mute 0", "cd mute 0" }));
    EXPECT_EQ(card.lines[MixerLine::WaveOut].mute, 1);
}

TEST_F(VolumeTest, UnMuteFollowsTheSlotsOption)
{
    for (auto l : { MixerLine::Speakers, MixerLine::WaveOut, MixerLine::Synthesizer, MixerLine::CompactDisc,
             MixerLine::Microphone })
        card.lines[l].mute = 1;
    st().CurrentSlot = 3;
    st().record.autoUnmuteOn[3] = 0;
    UnMute();
    EXPECT_TRUE(card.writes.isEmpty());
    EXPECT_EQ(card.opens, 1);

    // -1 counts as on, just as 1 does in the test above.
    st().record.autoUnmuteOn[3] = -1;
    UnMute();
    EXPECT_EQ(
        card.writes, (QStringList { "speakers mute 0", "waveout mute 0", "synth mute 0", "cd mute 0" }));
    EXPECT_EQ(card.lines[MixerLine::Microphone].mute, 1);
}

TEST_F(VolumeTest, NoMixerIsToldOnceAndChangesNothing)
{
    card.present = false;
    for (int i = 0; i < 5; ++i)
        AjusterVolume(30000);
    UnMute();
    EXPECT_EQ(ui.messages, QStringList { QStringLiteral("No mixer found!") });
    // Five volume calls and one UnMute each tried to open the mixer, though the message came once.
    EXPECT_EQ(card.opens, 6);
    EXPECT_TRUE(card.writes.isEmpty());
    clsVolume v;
    EXPECT_FALSE(v.hasMixer());
    EXPECT_EQ(v.WaveVolume(), 0);
}

} // namespace
