// Real playback through the player thread the program uses, to the private PulseAudio null sink,
// heard on its monitor.
#include "sound_monitor.h"

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "platform/threaded_media_player.h"
#include "sound/dispatcher.h"
#include "sound/file_player.h"
#include "sound/sound_output.h"
#include "sound/sound_slots.h"
#include "support/fake_sound_services.h"
#include "support/local_web_server.h"
#include "support/recording_sound_host.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>

#include <cmath>
#include <memory>

namespace {

using sound_test::Monitor;
using sound_test::PrivateSink;

// This program's own sink, and players that play to it.
PrivateSink* g_sink = nullptr;
// Null until the environment below has a player whose output really is the test sink. The
// fixture's SetUp asserts on it, so a failed setup shows up in each test instead of as a crash.
ThreadedMediaPlayer* g_player = nullptr;

// Runs once around all the tests of the binary, so the sink and the player are shared by every
// test. The order matters: the server must answer before the sink is loaded, and the sink must
// exist before a player can choose it. Each early return leaves a null or unloaded global behind,
// which the fixture checks.
class PlaybackSinkEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        QString why;
        if (!sound_test::privateSoundServer(&why))
            return; // each test fails with the reason
        prepareMediaBackend();
        g_sink = new PrivateSink(QStringLiteral("solvane_playback"));
        if (!g_sink->loaded())
            return;
        g_player = new ThreadedMediaPlayer;
        // The spy is connected before the request so that the answer cannot be missed. The wait
        // runs the event loop for up to 20 seconds, and the signal's first argument tells whether
        // the device was taken. On a timeout or a false answer the player is deleted, since its
        // sound would not reach the monitor.
        QSignalSpy chosen(g_player, &ThreadedMediaPlayer::outputDeviceChosen);
        g_player->setOutputDevice(g_sink->name().toUtf8());
        if (!chosen.wait(20000) || !chosen.first().first().toBool()) {
            delete g_player;
            g_player = nullptr;
        }
    }
    void TearDown() override
    {
        // Both installed pointers are cleared first because the click player belongs to g_player
        // and goes with it. The player is deleted before the sink it plays to.
        installSoundPlayer(nullptr);
        installWavPlayer(nullptr);
        delete g_player;
        delete g_sink;
        g_sink = nullptr;
    }
};
// Registered during static initialisation, so it is in place before the tests run without a main()
// in this file. GoogleTest owns the object and deletes it; nothing here may.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new PlaybackSinkEnvironment);

// Silence on the monitor: the null sink's floor is exact zeros; allow some dither.
constexpr double kQuiet = 30;

// Each test gets a fresh program folder, monitor and host, but the player and the AppState
// singleton live on from test to test. SetUp therefore sets again what the tests rely on, and
// TearDown closes the sound so that the next monitor does not hear it.
class SoundPlaybackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sound_test::sinkReady(g_sink));
        ASSERT_TRUE(g_player) << "the players do not list the test sink " << g_sink->name().toStdString();
        monitor = std::make_unique<Monitor>(g_sink->name());
        ASSERT_TRUE(monitor->started()) << "parec did not start";
        folder.installSupplied();
        ASSERT_TRUE(folder.exists(QStringLiteral("SND-Extreme - tada.mp3"))) << "supplied sounds missing";
        installSoundPlayer(g_player);
        installWavPlayer(&g_player->clicks());
        AppState::instance().DefaultSoundPath = folder.file(QStringLiteral("SND-Extreme - tada.mp3"));
        AppState::instance().settings.FirstTimer = 10;
    }
    void TearDown() override { soundPlayer().close(); }
    static AppState& st() { return AppState::instance(); }
    // Puts the slot into the state of a ringing alarm, then plays it. Presets and single files
    // left out are overwritten with empty strings, so nothing from an earlier test stays in the
    // slot. The radio address is not touched: radio tests must set it before calling this.
    void ring(int slot, const QString& kind, const QString& preset = {}, const QString& single = {})
    {
        st().record.soundKind[slot] = kind;
        st().record.presetFile[slot] = preset;
        st().record.singleFile[slot] = single;
        st().CurrentSlot = slot;
        st().AlarmState = 1;
        Jouer();
    }
    // A short WAV tone written by the test (16-bit mono PCM).
    QString writeTone(const QString& name, double seconds, double hz = 660)
    {
        const int rate = 22050;
        // One 16-bit sample takes two bytes: 0.6 s gives 13230 samples and 26460 bytes of data.
        const int n = int(seconds * rate);
        QByteArray pcm;
        pcm.resize(n * 2);
        auto* s = reinterpret_cast<qint16*>(pcm.data());
        for (int i = 0; i < n; ++i)
            s[i] = qint16(12000 * std::sin(2 * M_PI * hz * i / rate));
        QByteArray wav;
        // WAV header numbers are stored lowest byte first, whatever the byte order of the machine.
        auto le32 = [&](quint32 v) {
            for (int i = 0; i < 4; ++i)
                wav.append(char((v >> (8 * i)) & 0xFF));
        };
        auto le16 = [&](quint16 v) {
            wav.append(char(v & 0xFF));
            wav.append(char(v >> 8));
        };
        wav.append("RIFF");
        // The RIFF size counts everything after this field: 4 bytes of "WAVE", 24 of the format
        // chunk, 8 of the data chunk's header, then the samples. The 0.6 s tone gives 36 + 26460 =
        // 26496.
        le32(36 + pcm.size());
        wav.append("WAVEfmt ");
        le32(16);
        le16(1);
        le16(1);
        le32(rate);
        // Bytes per second: 22050 samples of two bytes make 44100. The next two fields, bytes per
        // frame and bits per sample, must agree with it.
        le32(rate * 2);
        le16(2);
        le16(16);
        wav.append("data");
        le32(pcm.size());
        wav.append(pcm);
        folder.write(name, wav);
        return folder.file(name);
    }

    std::unique_ptr<Monitor> monitor;
    TempProgramFolder folder;
    SoundUiPort ui;
    RecordingSoundHost soundHost; // the player's errors stop the sound as the engine does
};

TEST_F(SoundPlaybackTest, EveryPresetIsHeardAndStopLeavesSilence)
{
    const QStringList presets = QDir(folder.path()).entryList({ QStringLiteral("SND-*.mp3") }, QDir::Files);
    ASSERT_GE(presets.size(), 7);
    for (const QString& name : presets) {
        SCOPED_TRACE(name.toStdString());
        ring(1, SoundKind::Preset, folder.file(name));
        EXPECT_EQ(soundPlayer().url(), folder.file(name));
        EXPECT_GE(monitor->waitForSound(10000), 0) << "nothing heard";
        soundPlayer().close();
        EXPECT_TRUE(monitor->fallsQuiet(3000, kQuiet, 800)) << "still playing after close";
    }
}

TEST_F(SoundPlaybackTest, InvalidFileRingsTheMidiFallback)
{
    const QString notSound = folder.file(QStringLiteral("notes.txt"));
    folder.write(QStringLiteral("notes.txt"), "not a sound");
    // Called directly, without ring(), so no slot is involved. The expected file has the default
    // sound's name with .mid in place of .mp3.
    JouerMP3(notSound);
    EXPECT_EQ(soundPlayer().url(), folder.file(QStringLiteral("SND-Extreme - tada.mid")));
    EXPECT_GE(monitor->waitForSound(15000), 0)
        << "the MIDI fallback did not sound (fluidsynth and a GM sound font "
           "in /usr/share/sounds/sf2 are needed)";
}

TEST_F(SoundPlaybackTest, TheEndOfASoundReplaysItWhileTheAlarmRings)
{
    const QString tone = writeTone(QStringLiteral("short.wav"), 0.6);
    // The tone is short so that its end comes soon.
    ring(1, SoundKind::SingleFile, {}, tone);
    EXPECT_GE(monitor->waitForSound(10000), 0);
    ASSERT_TRUE(Monitor::waitFor([] { return AppState::instance().ReplayRequested; }, 10000))
        << "no end of media reported";
    // What the scheduler's tick does with the request: the same file again, heard again.
    st().ReplayRequested = false;
    // The first playing must have died away, or its tail could pass for the second one.
    ASSERT_TRUE(monitor->fallsQuiet(3000, kQuiet, 300));
    Jouer();
    EXPECT_GE(monitor->waitForSound(10000), 0) << "the same file did not play a second time";
}

TEST_F(SoundPlaybackTest, DamagedFileFallsBackToTheDefaultSoundThatIsHeard)
{
    // If the player's error did stop the alarm, this would clear AlarmState and set AlarmStopped,
    // so the checks below would see it as well as the count.
    soundHost.stopsWith([&] {
        soundPlayer().close();
        st().AlarmStopped = true;
        st().AlarmState = 0;
    });
    // A reference, so that the check below reads the count as it is then, not as it is now.
    const int& stops = soundHost.stops;
    folder.write(QStringLiteral("broken.mp3"), QByteArray(20000, '\x5a'));
    ring(1, SoundKind::SingleFile, {}, folder.file(QStringLiteral("broken.mp3")));
    ASSERT_TRUE(
        Monitor::waitFor([] { return soundPlayer().url().endsWith(QLatin1String("tada.mp3")); }, 15000))
        << "no fallback after the player's error; playing " << soundPlayer().url().toStdString();
    EXPECT_EQ(stops, 0) << "the ringing alarm was stopped on its way to the default sound";
    EXPECT_EQ(st().AlarmState, 1);
    EXPECT_FALSE(st().AlarmStopped);
    // The fallback also changes the slot's kind, from a single file to a preset.
    EXPECT_EQ(slotKind(1), SoundKind::Preset);
    EXPECT_GE(monitor->waitForSound(10000), 0);
    EXPECT_EQ(ui.scroller.filter(QStringLiteral("corrupt or unavailable")).size(), 1);
}

TEST_F(SoundPlaybackTest, SilenceReplacesTheRingingSound)
{
    ring(1, SoundKind::Preset, folder.file(QStringLiteral("SND-Energetic - Rise And Shine.mp3")));
    ASSERT_GE(monitor->waitForSound(10000), 0);
    JouerUnSilence();
    EXPECT_TRUE(monitor->fallsQuiet(3000, kQuiet, 1000)) << "the ringing sound went on under the silent file";
}

TEST_F(SoundPlaybackTest, RadioStreamIsHeard)
{
    // A station on 127.0.0.1 that sends one MP3 and ends.
    LocalWebServer radio;
    const QByteArray mp3 = folder.read(QStringLiteral("SND-Smooth - Airport.mp3"));
    radio.station(QStringLiteral("live"), { mp3, "Solvane Test FM", mp3.size() });
    // Has to come before ring(), which plays at once and does not set the address.
    st().record.radioAddress[1] = radio.url(QStringLiteral("live"));
    ring(1, SoundKind::Radio);
    EXPECT_TRUE(ui.scroller.contains(QStringLiteral("music: Playing Radio (allow buffer time)")));
    EXPECT_GE(monitor->waitForSound(15000), 0) << "the stream was not heard";
    EXPECT_GE(radio.requests.count(QStringLiteral("live")), 1);
    EXPECT_EQ(slotKind(1), SoundKind::Radio);
}

TEST_F(SoundPlaybackTest, UnreachableRadioFallsBackToTheDefaultSound)
{
    QTcpServer closed;
    // Port 0 lets the system pick a free port. Closing the server again leaves a port number where
    // a connection is refused.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close(); // nothing listens there now
    st().record.radioAddress[1] = QStringLiteral("http://127.0.0.1:%1/live").arg(port);
    ring(1, SoundKind::Radio);
    ASSERT_TRUE(
        Monitor::waitFor([] { return soundPlayer().url().endsWith(QLatin1String("tada.mp3")); }, 20000))
        << "no fallback from the unreachable station";
    EXPECT_GE(monitor->waitForSound(10000), 0);
    EXPECT_EQ(st().AlarmState, 1);
}

TEST_F(SoundPlaybackTest, ClickSoundIsHeard)
{
    const QString click = writeTone(QStringLiteral("click.wav"), 0.3, 1000);
    PlayWav(click);
    EXPECT_GE(monitor->waitForSound(5000, 200), 0);
}

TEST_F(SoundPlaybackTest, ALetGoPipelineHoldsNoStreamAndTheNextRingIsHeardOnTheSameOutput)
{
    ring(1, SoundKind::Preset, folder.file(QStringLiteral("SND-Classic - Bell Tower.mp3")));
    ASSERT_GE(monitor->waitForSound(10000), 0);
    // Letting go must be refused while a sound plays, and the refusal must leave the pipeline in
    // place.
    EXPECT_FALSE(g_player->release()) << "let go of a pipeline that plays";
    EXPECT_FALSE(g_player->isReleased());
    const QString click = writeTone(QStringLiteral("click.wav"), 0.3, 1000);
    PlayWav(click);

    soundPlayer().close();
    ASSERT_TRUE(monitor->fallsQuiet(3000, kQuiet, 300));
    // Once the stop has come back from the player thread.
    ASSERT_TRUE(Monitor::waitFor([] { return g_player->isReleased() || g_player->release(); }, 5000))
        << "a stopped pipeline was kept; play state " << g_player->playState() << ", playing "
        << g_player->url().toStdString();
    EXPECT_TRUE(g_player->isReleased());
    EXPECT_EQ(g_player->playState(), 10) << "letting go changed the play state";
    // The players run inside this test process, so its own pid finds their streams. Zero means
    // that the ringing sound and the click have both closed theirs.
    EXPECT_TRUE(
        Monitor::waitFor([] { return sound_test::streamsOf(QCoreApplication::applicationPid()) == 0; }, 5000))
        << "streams still open: "
        << sound_test::pactl({ QStringLiteral("list"), QStringLiteral("sink-inputs") }).toStdString();
    EXPECT_FALSE(g_player->release()) << "nothing was left to let go of";

    // A click builds the click player again, and the next let-go takes it too.
    PlayWav(click);
    EXPECT_GE(monitor->waitForSound(5000, 200), 0) << "the click was not heard after the let-go";
    // The click has to be over before the let-go, which is tried only once here.
    ASSERT_TRUE(monitor->fallsQuiet(3000, kQuiet, 300));
    EXPECT_TRUE(g_player->release());
    EXPECT_TRUE(Monitor::waitFor(
        [] { return sound_test::streamsOf(QCoreApplication::applicationPid()) == 0; }, 5000));

    // The next ring builds the pipeline afresh, on the output chosen before.
    ring(1, SoundKind::Preset, folder.file(QStringLiteral("SND-Classic - Bell Tower.mp3")));
    // Checked straight after ring(), without waiting: asking for a sound is enough to end the
    // released state.
    EXPECT_FALSE(g_player->isReleased());
    // The output was chosen once, in the environment's SetUp. Hearing the sound on this sink shows
    // that the choice outlived the let-go.
    EXPECT_GE(monitor->waitForSound(10000), 0) << "the ring after the let-go was not heard on the test sink";
}

} // namespace
