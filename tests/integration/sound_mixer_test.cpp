// The mixer class on the real ALSA mixer, routed to the private PulseAudio daemon; what it
// sets is read back with pactl from the daemon itself.
#include "sound_monitor.h"

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "platform/alsa_mixer.h"
#include "sound/volume.h"
#include "support/fake_sound_services.h"
#include "support/temp_program_folder.h"

#include <QRegularExpression>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using sound_test::pactl;
using sound_test::PrivateSink;

// This program's own sink, so that muting it silences no other test, reached through an ALSA
// control device of its own ("solvane_mixer", defined in an ~/.asoundrc of a home of its
// own) by the same ALSA mixer the program opens on "default".
PrivateSink* g_sink = nullptr;
QTemporaryDir* g_home = nullptr;

class MixerSinkEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        QString why;
        if (!sound_test::privateSoundServer(&why))
            return; // each test fails with the reason
        g_sink = new PrivateSink(QStringLiteral("solvane_mixer"));
        g_home = new QTemporaryDir(
            qEnvironmentVariable("SOLVANE_TEST_RUNTIME") + QStringLiteral("/mixer-home-XXXXXX"));
        QFile rc(g_home->filePath(QStringLiteral(".asoundrc")));
        if (!rc.open(QIODevice::WriteOnly))
            return;
        rc.write(QStringLiteral("ctl.solvane_mixer { type pulse device %1 }\n").arg(g_sink->name()).toUtf8());
        rc.close();
        qputenv("HOME", QFile::encodeName(g_home->path()));
        installMixerOpener([](QString* error) -> std::unique_ptr<Mixer> {
            return AlsaMixer::open(QStringLiteral("solvane_mixer"), error);
        });
    }
    void TearDown() override
    {
        installMixerOpener({});
        delete g_sink;
        delete g_home;
    }
};
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new MixerSinkEnvironment);

QString sinkName()
{
    return g_sink ? g_sink->name() : QString();
}

class SoundMixerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sound_test::sinkReady(g_sink));
        pactl({ QStringLiteral("set-sink-volume"), sinkName(), QStringLiteral("65536") });
        pactl({ QStringLiteral("set-sink-mute"), sinkName(), QStringLiteral("0") });
    }
    // The raw volume of every channel of the sink ("front-left: 30000 / 46% / ...").
    static QList<int> sinkVolumes()
    {
        const QString out = pactl({ QStringLiteral("get-sink-volume"), sinkName() });
        QList<int> v;
        const QRegularExpression re(QStringLiteral(":\\s*(\\d+)\\s*/"));
        for (auto it = re.globalMatch(out.section(QLatin1Char('\n'), 0, 0)); it.hasNext();)
            v.append(it.next().captured(1).toInt());
        return v;
    }
    static QString sinkMute() { return pactl({ QStringLiteral("get-sink-mute"), sinkName() }); }

    TempProgramFolder folder;
    SoundUiPort ui;
};

TEST_F(SoundMixerTest, AjusterVolumeSetsTheOutputVolume)
{
    struct Case {
        qint64 asked;
        int raw;
    };
    // The daemon's range is 0..65536 (100%); ours is 0..65535, scaled.
    const Case cases[] = { { 30000, 30000 }, { 70000, 65536 }, { 0, 0 }, { 12996, 12996 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        AjusterVolume(c.asked);
        const QList<int> v = sinkVolumes();
        ASSERT_FALSE(v.isEmpty());
        for (int raw : v)
            EXPECT_NEAR(raw, c.raw, 1);
    }
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('|')).toStdString();
}

TEST_F(SoundMixerTest, ReadsWhatTheDaemonHolds)
{
    pactl({ QStringLiteral("set-sink-volume"), sinkName(), QStringLiteral("20000") });
    pactl({ QStringLiteral("set-sink-mute"), sinkName(), QStringLiteral("1") });
    clsVolume v;
    ASSERT_TRUE(v.hasMixer());
    EXPECT_EQ(v.MinWaveVolume(), 0);
    EXPECT_EQ(v.MaxWaveVolume(), 65535);
    EXPECT_NEAR(v.WaveVolume(), 20000, 1);
    EXPECT_EQ(v.WaveMute(), 1);
}

TEST_F(SoundMixerTest, UnMuteClearsTheMuteOnlyWhenTheSlotAsks)
{
    AppState& st = AppState::instance();
    st.CurrentSlot = 1;
    {
        clsVolume v;
        v.setWaveMute(1);
    }
    ASSERT_EQ(sinkMute(), QStringLiteral("Mute: yes"));

    st.record.autoUnmuteOn[1] = 0;
    UnMute();
    EXPECT_EQ(sinkMute(), QStringLiteral("Mute: yes"));

    st.record.autoUnmuteOn[1] = 1;
    UnMute();
    EXPECT_EQ(sinkMute(), QStringLiteral("Mute: no"));
}

TEST_F(SoundMixerTest, LinesTheDeviceLacksChangeNothing)
{
    // Through the sound server the default device has a master line only.
    QString why;
    auto mixer = openMixer(&why);
    ASSERT_TRUE(mixer) << why.toStdString();
    EXPECT_TRUE(mixer->hasVolume(MixerLine::Speakers));
    clsVolume v;
    v.setCD_Volume(1000);
    v.setMIDIVolume(1000);
    EXPECT_EQ(v.CD_Volume(), mixer->hasVolume(MixerLine::CompactDisc) ? 1000 : 0);
    for (int raw : sinkVolumes())
        EXPECT_EQ(raw, 65536);
}

} // namespace

namespace {

// The device the program opens, "default", reaches the private daemon's default sink. Read
// only: the shared sink's volume belongs to the tests that listen to it.
TEST(SoundMixerDefaultDevice, ReadsTheDefaultSinkOfThePrivateDaemon)
{
    QString why;
    if (!sound_test::privateSoundServer(&why))
        FAIL() << why.toStdString();
    const QString sink = pactl({ QStringLiteral("get-default-sink") });
    ASSERT_EQ(sink, QStringLiteral("solvane_test"));
    QString error;
    auto mixer = AlsaMixer::open(QStringLiteral("default"), &error);
    ASSERT_TRUE(mixer) << error.toStdString();
    ASSERT_TRUE(mixer->hasVolume(MixerLine::Speakers));
    ASSERT_TRUE(mixer->hasMute(MixerLine::Speakers));
    qint32 v = -1, m = -1;
    ASSERT_TRUE(mixer->volume(MixerLine::Speakers, &v));
    ASSERT_TRUE(mixer->mute(MixerLine::Speakers, &m));
    const QString out = pactl({ QStringLiteral("get-sink-volume"), sink });
    const int raw = QRegularExpression(QStringLiteral(":\\s*(\\d+)\\s*/")).match(out).captured(1).toInt();
    EXPECT_NEAR(v, qRound(raw * 65535.0 / 65536.0), 1);
    EXPECT_EQ(m, pactl({ QStringLiteral("get-sink-mute"), sink }) == QStringLiteral("Mute: yes") ? 1 : 0);
}

} // namespace
