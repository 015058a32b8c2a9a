// Every sound source rung through the dispatcher to the private PulseAudio null sink, heard on
// its monitor: a folder of generated files with broken ones, Internet radio from a server on
// 127.0.0.1 (endless, stalled, missing) and the audio CD from a generated BIN/CUE image.
#include "sound_monitor.h"

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "platform/media_player.h"
#include "sound/cd_player.h"
#include "sound/dispatcher.h"
#include "sound/file_player.h"
#include "sound/folder_playlist.h"
#include "sound/radio_stations.h"
#include "sound/sound_output.h"
#include "sound/sound_random.h"
#include "sound/sound_slots.h"
#include "support/cd_image.h"
#include "support/fake_clock.h"
#include "support/fake_sound_services.h"
#include "support/local_web_server.h"
#include "support/recording_sound_host.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

using sound_test::Monitor;
using sound_test::PrivateSink;

// The sink and the player shared by each test here. SourcesSinkEnvironment makes them once before
// the first test; either may still be null when a test starts, so SoundSourcesTest::SetUp checks
// both before it uses them.
PrivateSink* g_sink = nullptr;
QtMediaPlayer* g_player = nullptr;

// Sets up the process-wide sound output once: the media backend is prepared, a null sink is
// loaded, and both the CD output and the file player are pointed at it. A step that fails leaves
// the globals as they are instead of aborting, and the fixture then turns that into a failure of
// each test.
class SourcesSinkEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        QString why;
        if (!sound_test::privateSoundServer(&why))
            return; // each test fails with the reason
        prepareMediaBackend();
        g_sink = new PrivateSink(QStringLiteral("solvane_sources"));
        if (!g_sink->loaded())
            return;
        g_player = new QtMediaPlayer;
        setCdOutputDevice(g_sink->name().toUtf8());
        // A player that does not accept the sink is dropped, because its sound would not reach the
        // monitor. The null pointer is what the fixture later reports as "does not list the test
        // sink".
        if (!g_player->setOutputDevice(g_sink->name().toUtf8())) {
            delete g_player;
            g_player = nullptr;
        }
    }
    void TearDown() override
    {
        // Uninstalled before the delete, so that the sound code does not keep a pointer to a
        // destroyed player. The player then goes before the sink it plays to.
        installSoundPlayer(nullptr);
        delete g_player;
        delete g_sink;
        g_sink = nullptr;
    }
};
// Registered during static initialisation, before the tests run. googletest takes ownership of the
// environment and deletes it, hence no delete here.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new SourcesSinkEnvironment);

// RMS level under which the monitor counts as silent. The endless stream is expected above 300,
// ten times this, so a faint residue is not taken for a tone.
constexpr double kQuiet = 30;

// Runs a tool that makes fixtures (sox, lame); false when it fails.
bool run(const QString& program, const QStringList& args, QString* why)
{
    QProcess p;
    p.start(program, args);
    // A tool that cannot be started also ends here, since waitForFinished() then returns false.
    // The exit code is looked at last because it means something only after a normal exit. `why`
    // is written on failure only.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *why = program + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QStringLiteral(": ")
            + QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    return true;
}

// Rings one slot through the real dispatcher and player, then compares three views of the result:
// the AppState singleton, the messages collected by `ui`, and the sound on the sink's monitor. The
// singleton and the installed players outlive a test, so SetUp resets the fields the tests count
// on and TearDown uninstalls what belongs to the fixture.
class SoundSourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sound_test::sinkReady(g_sink));
        ASSERT_TRUE(g_player) << "the player does not list the test sink " << g_sink->name().toStdString();
        monitor = std::make_unique<Monitor>(g_sink->name());
        ASSERT_TRUE(monitor->started()) << "parec did not start";
        // The supplied files must be in the folder before DefaultSoundPath names one of them: it
        // is the sound that the fallback tests wait for.
        folder.installSupplied();
        installSoundPlayer(g_player);
        installWavPlayer(&wav);
        st().DefaultSoundPath = folder.file(QStringLiteral("SND-Extreme - tada.mp3"));
        st().settings.FirstTimer = 10;
        st().ListeMP3.clear();
        st().CorruptFileList.clear();
        st().PlaylistErrorCount = 0;
        endRingFallback();
    }
    void TearDown() override
    {
        // Closed first, so that no sound runs on into the next test's monitor.
        soundPlayer().close();
        installSoundRandom({});
        // `wav` is a member and dies with the fixture, so the installed pointer to it has to go
        // now.
        installWavPlayer(nullptr);
        // The CD is closed before its device is unset below. The image lies in a temporary folder
        // that is deleted with the fixture.
        mciSendString(QStringLiteral("close all"));
        setCdDevice(QString());
    }
    static AppState& st() { return AppState::instance(); }
    // Puts AppState in the state of an alarm that has just gone off in `slot`, then lets Jouer()
    // choose the source from it. The state must be complete before the call. A fallback must leave
    // AlarmState at 1, which several tests check afterwards.
    void ring(int slot, const QString& kind)
    {
        st().record.soundKind[slot] = kind;
        st().CurrentSlot = slot;
        st().AlarmState = 1;
        st().AlarmStopped = false;
        Jouer();
    }
    QStringList alerts() const { return ui.scroller.filter(QStringLiteral("alert: ")); }
    // Tells only which address the player holds, not that anything can be heard; the tests
    // therefore follow it with waitForSound().
    static bool playing(const QString& url, int timeoutMs)
    {
        return Monitor::waitFor([&] { return soundPlayer().url() == url; }, timeoutMs);
    }

    // A pointer because it can be made only in SetUp, once the sink is known to be ready.
    std::unique_ptr<Monitor> monitor;
    TempProgramFolder folder;
    SoundUiPort ui;
    FakeWavPlayer wav;
    // What the alarm engine's stop does to the sound.
    RecordingSoundHost engine { [] {
        AppState::instance().AlarmStopped = true;
        closeMediaPlayer();
        AppState::instance().AlarmState = 0;
    } };
};

TEST_F(SoundSourcesTest, AFolderPlaylistSkipsItsBrokenFilesAndIsHeard)
{
    QTemporaryDir music;
    QString why;
    // Sorted by name the broken ones come first, and the picks always take the first candidate.
    QFile bad1(music.filePath(QStringLiteral("a-broken.mp3")));
    ASSERT_TRUE(bad1.open(QIODevice::WriteOnly));
    bad1.write(QByteArray(40000, '\x5a'));
    bad1.close();
    QFile bad2(music.filePath(QStringLiteral("b-truncated.wav")));
    ASSERT_TRUE(bad2.open(QIODevice::WriteOnly));
    // The length is given because the literal holds zero bytes: without it QByteArray would stop
    // after "RIFF" and the first size byte, 5 bytes instead of 16. The file ends right after the
    // "fmt " tag, with neither format nor samples.
    bad2.write(QByteArray("RIFF\x10\x00\x00\x00WAVEfmt ", 16));
    bad2.close();
    const QString good = music.filePath(QStringLiteral("c-tone.wav"));
    ASSERT_TRUE(run(QStringLiteral("sox"),
        { QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("22050"), QStringLiteral("-c"),
            QStringLiteral("1"), good, QStringLiteral("synth"), QStringLiteral("3"), QStringLiteral("sine"),
            QStringLiteral("550"), QStringLiteral("vol"), QStringLiteral("0.4") },
        &why))
        << why.toStdString();
    // A second playable file, sorted after the first, so that holding c-tone.wav shows that the
    // picks stopped at the first file that plays.
    ASSERT_TRUE(run(QStringLiteral("sox"), { good, music.filePath(QStringLiteral("d-tone.wav")) }, &why));
    // Index 0 of the remaining candidates gives a, then b, then c: two failures, in that order,
    // before the tone. This is what the error count of 2 and the order of CorruptFileList below
    // rest on.
    installSoundRandom([](int) { return 0; });
    st().record.playlistFolder[1] = music.path() + QLatin1Char('/');

    ring(1, SoundKind::FolderPlaylist);

    ASSERT_TRUE(playing(good, 20000)) << "playing " << soundPlayer().url().toStdString();
    EXPECT_GE(monitor->waitForSound(10000), 0) << "the good file of the folder was not heard";
    EXPECT_EQ(st().PlaylistErrorCount, 2);
    EXPECT_EQ(st().CorruptFileList,
        (QStringList { music.filePath(QStringLiteral("a-broken.mp3")),
            music.filePath(QStringLiteral("b-truncated.wav")) }));
    // Broken files inside the folder are skipped without giving up the source: the slot keeps its
    // kind and no alert is shown.
    EXPECT_EQ(slotKind(1), SoundKind::FolderPlaylist);
    EXPECT_TRUE(ui.scroller.filter(QStringLiteral("corrupt or unavailable")).isEmpty());
    EXPECT_EQ(st().AlarmState, 1);
}

// Radio stations on 127.0.0.1. Endless: an MP3 stream paced at its bit rate with the usual
// Icy headers (and Icy metadata when the client asks for it). Stalled: the headers and a
// little audio, then nothing. Missing: 404.
enum class Mode { Endless, Stalled, Missing };

// Serves a station of the mode on `server`; its address.
QString serveStation(LocalWebServer& server, Mode mode, const QByteArray& mp3)
{
    // Missing registers nothing on the server, so the same address gets its 404. The address is
    // alike in the three modes and tells a test nothing about which one is served.
    if (mode == Mode::Endless)
        server.station(QStringLiteral("live.mp3"), { mp3 });
    else if (mode == Mode::Stalled)
        server.station(QStringLiteral("live.mp3"), { mp3, "Solvane Test FM", 16000, false });
    return server.url(QStringLiteral("live.mp3"));
}

// A few seconds of tone as a bare MP3 (no tags), to loop into an endless stream.
QByteArray toneMp3(const QString& dir, QString* why)
{
    const QString wav = dir + QStringLiteral("/tone.wav");
    const QString mp3 = dir + QStringLiteral("/tone.mp3");
    // Four seconds at a constant 128 kbit/s make about 64000 bytes. `-t` keeps lame from writing
    // its info frame, which would describe a file of fixed length at each turn of the loop. An
    // empty result means failure, with the reason in `why`.
    if (!run(QStringLiteral("sox"),
            { QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"), QStringLiteral("-c"),
                QStringLiteral("2"), wav, QStringLiteral("synth"), QStringLiteral("4"),
                QStringLiteral("sine"), QStringLiteral("440"), QStringLiteral("vol"), QStringLiteral("0.4") },
            why)
        || !run(QStringLiteral("lame"),
            { QStringLiteral("--quiet"), QStringLiteral("-t"), QStringLiteral("-b"), QStringLiteral("128"),
                QStringLiteral("--cbr"), wav, mp3 },
            why))
        return {};
    QFile f(mp3);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

TEST_F(SoundSourcesTest, TheStationTestRingsAnEndlessStreamThroughSlotZero)
{
    QTemporaryDir tmp;
    QString why;
    const QByteArray mp3 = toneMp3(tmp.path(), &why);
    ASSERT_FALSE(mp3.isEmpty()) << why.toStdString();
    LocalWebServer station;
    const QString address = serveStation(station, Mode::Endless, mp3);
    st().record.soundKind[1] = SoundKind::Preset;
    // The selector gets the fixture's own ring and close as callbacks, so its station test takes
    // the same way through Jouer() as an alarm does.
    RadioSelector selector([this](int slot) { ring(slot, slotKind(slot)); }, [] { soundPlayer().close(); });

    // The trailing tab and line end imitate a pasted address. They must be trimmed, as the
    // player's url is compared with the bare address next. An empty result means that the selector
    // reported no error.
    ASSERT_TRUE(selector.test(address + QStringLiteral("\t\r\n")).isEmpty());

    EXPECT_EQ(soundPlayer().url(), address);
    EXPECT_GE(monitor->waitForSound(20000), 0) << "the stream was not heard";
    // Still streaming well past the length of the looped file: it is an endless station.
    EXPECT_TRUE(Monitor::waitFor(
        [&] { return station.sent(QStringLiteral("live.mp3")) > 8 * mp3.size() / 4 * 2; }, 30000));
    // The wait above asks for more than 8 * 64000 / 4 * 2 = 256000 bytes, four times the looped
    // file or about 16 s of audio, so what is measured here comes from a later turn of the loop.
    EXPECT_GT(monitor->rmsOver(500), 300);
    // Exactly one request: the stream went on over a single connection and was not fetched again.
    // Slot 1 must also keep its Preset, since the station test rings slot 0.
    EXPECT_EQ(station.requests, QStringList { QStringLiteral("live.mp3") });
    EXPECT_EQ(slotKind(0), SoundKind::Radio);
    EXPECT_EQ(slotKind(1), SoundKind::Preset);
    selector.stop();
    EXPECT_TRUE(monitor->fallsQuiet(3000, kQuiet, 500));
}

TEST_F(SoundSourcesTest, AStationThatFailsRingsTheDefaultSoundInstead)
{
    QTemporaryDir tmp;
    QString why;
    const QByteArray mp3 = toneMp3(tmp.path(), &why);
    ASSERT_FALSE(mp3.isEmpty()) << why.toStdString();
    for (const auto mode : { Mode::Stalled, Mode::Missing }) {
        SCOPED_TRACE(mode == Mode::Missing ? "404" : "stalled");
        LocalWebServer station;
        const QString address = serveStation(station, mode, mp3);
        st().record.radioAddress[1] = address;
        // Emptied for each mode, so that the count of exactly one alert below belongs to this
        // station alone.
        ui.scroller.clear();

        ring(1, SoundKind::Radio);

        EXPECT_TRUE(ui.scroller.contains(QStringLiteral("music: Playing Radio (allow buffer time)")));
        // Waits long because a stalled station starts like a good one, with headers and some
        // audio; its failure shows only when nothing more arrives.
        ASSERT_TRUE(playing(folder.file(QStringLiteral("SND-Extreme - tada.mp3")), 90000))
            << "no fallback; playing " << soundPlayer().url().toStdString() << "\n"
            << ui.scroller.join(QLatin1Char('\n')).toStdString() << "\n"
            << folder.read(QStringLiteral("log.txt")).toStdString();
        EXPECT_GE(monitor->waitForSound(10000), 0) << "the default sound was not heard";
        EXPECT_EQ(st().AlarmState, 1);
        EXPECT_FALSE(st().AlarmStopped);
        EXPECT_EQ(ui.scroller.filter(QStringLiteral("corrupt or unavailable")).size(), 1);
        // The station stays the slot's choice for the next alarm.
        EXPECT_EQ(slotKind(1), SoundKind::Radio);
        EXPECT_EQ(slotRadioAddress(1), address);
        // Closes the player and ends the alarm, so the next mode does not begin with the default
        // sound of this one still playing.
        engine.StopperAlarme();
    }
}

// A generated disc: track 1 a loud tone, track 2 silence, track 3 a long loud tone.
class CdImageTest : public SoundSourcesTest {
protected:
    void SetUp() override
    {
        SoundSourcesTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only, so it has to be asked
        // for here before going on.
        if (HasFatalFailure())
            return;
        cue = cd_test::writeImage(disc.path(),
            { { cd_test::tone(4, 440) }, { cd_test::tone(4, 440, 0) }, { cd_test::tone(30, 660) } });
        setCdDevice(cue);
    }
    QTemporaryDir disc;
    QString cue;
};

TEST_F(CdImageTest, TheWholeDiscIsHeardAndPausesResumesAndStops)
{
    ring(1, SoundKind::MusicCD);

    EXPECT_TRUE(st().CDPlaying);
    EXPECT_TRUE(ui.scroller.contains(QStringLiteral("music: Currently playing CD")));
    EXPECT_GE(monitor->waitForSound(10000), 0) << "the disc was not heard";
    // Together with the sound just heard, this shows that the disc is the source and not a
    // fallback through the file player.
    EXPECT_NE(soundPlayer().playState(), 3) << "the file player plays, not the disc";

    // As in MCI, 0 means that the command succeeded.
    EXPECT_EQ(mciSendString(QStringLiteral("pause cdaudio")), 0);
    EXPECT_TRUE(monitor->fallsQuiet(3000, kQuiet, 500)) << "still heard while paused";
    EXPECT_EQ(mciSendString(QStringLiteral("resume cdaudio")), 0);
    // Should playback resume inside silent track 2, at most 4 s of silence remain before track 3,
    // which still fits the 5 s allowed.
    EXPECT_GE(monitor->waitForSound(5000), 0) << "not heard again after resume";
    EXPECT_EQ(mciSendString(QStringLiteral("stop cdaudio")), 0);
    EXPECT_TRUE(monitor->fallsQuiet(3000, kQuiet, 500)) << "still heard after stop";
    EXPECT_TRUE(alerts().isEmpty());
}

TEST_F(CdImageTest, RandomTracksAreHeardTrackByTrackAndChangeAtTheSwitchTime)
{
    FakeClock clock(QDateTime(QDate(2026, 3, 2), QTime(6, 30, 0)));
    // Track 2 (silence) first: picks 20 and 9 are dropped on the way, unheard.
    QStringList list;
    for (int i = 1; i <= 20; ++i)
        list.append(QString::number(i));
    // Turns wanted track numbers into indices of a list that shrinks with each pick: 20 is at 19,
    // 9 at 8, 2 at 1, and 3 also at 1 once 2 is gone. Picks after these four give index 0.
    QList<int> positions;
    for (int track : { 20, 9, 2, 3 }) {
        positions.append(int(list.indexOf(QString::number(track))));
        list.removeAll(QString::number(track));
    }
    installSoundRandom(
        [positions, n = 0](int) mutable { return n < positions.size() ? positions.at(n++) : 0; });

    ring(1, SoundKind::RandomCD);

    EXPECT_TRUE(ui.scroller.contains(QStringLiteral("music: Currently playing Random CD")));
    EXPECT_TRUE(st().CDPlaying);
    // The switch falls one second after the track's end: 4 + 1 = 5 s here, and 30 + 1 = 31 s for
    // track 3 below.
    EXPECT_EQ(st().NextTrackSwitch.toDateTime(), clock.now().addSecs(5)) << "track 2 lasts 4 s";
    // Listens for 1.5 s, well inside the 4 s of track 2. Tracks 1 and 3 are loud, so silence
    // singles out track 2.
    EXPECT_LT(monitor->rmsOver(1500), kQuiet) << "the silent track 2 should be playing";
    // Of the 20 candidates, 20, 9 and 2 are used up; the tracks the disc does not have leave the
    // list like the one that plays.
    EXPECT_EQ(st().ListeMP3.size(), 17);

    // What the ringing tick does at the switch time.
    clock.set(st().NextTrackSwitch.toDateTime());
    // A far-off value, so that the 31 s expected next can come only from CDRandomJouer() setting
    // the time anew.
    st().NextTrackSwitch = clock.now().addSecs(900);
    ASSERT_TRUE(CDRandomJouer());
    EXPECT_EQ(st().NextTrackSwitch.toDateTime(), clock.now().addSecs(31));
    EXPECT_GE(monitor->waitForSound(10000), 0) << "track 3 was not heard";
    EXPECT_EQ(st().ListeMP3.size(), 16);
    EXPECT_TRUE(alerts().isEmpty());
}

TEST_F(CdImageTest, AnImageThatCannotPlayRingsTheDefaultSoundAudibly)
{
    QTemporaryDir other;
    cd_test::writeImage(
        other.path(), { { cd_test::tone(4, 440) }, { cd_test::tone(4, 550) } }, QStringLiteral("elsewhere"));
    // The cue sheet is well formed and the file it names exists, but in another folder than the
    // sheet. INDEX 00:04:00 matches the first track's 4 s, so the location is the one thing that
    // sets it apart.
    const QString escaping = disc.filePath(QStringLiteral("escape.cue"));
    QFile f(escaping);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("FILE \"" + other.filePath(QStringLiteral("elsewhere.bin")).toUtf8()
        + "\" BINARY\r\n  TRACK 01 AUDIO\r\n"
          "    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n    INDEX 01 00:04:00\r\n");
    f.close();
    // Both tracks are data: 300 sectors of 2352 bytes each, 4 s long at 75 sectors a second, with
    // nothing to play as audio.
    const QString dataOnly = cd_test::writeImage(disc.path(),
        { { QByteArray(300 * 2352, 'd'), true }, { QByteArray(300 * 2352, 'e'), true } },
        QStringLiteral("data"));
    for (const QString& image : { escaping, dataOnly }) {
        for (const QString& kind : { SoundKind::MusicCD, SoundKind::RandomCD }) {
            SCOPED_TRACE(QString(QFileInfo(image).fileName() + QStringLiteral(" / ") + kind).toStdString());
            setCdDevice(image);
            ui.scroller.clear();
            // Reset by hand because ring() does not touch it; a value left from the previous round
            // would blur the check at the end.
            st().CDPlaying = false;
            ring(1, kind);
            // Checked without waiting: an image that cannot be used is found out while Jouer()
            // runs, so the default sound is already set when ring() returns.
            EXPECT_EQ(soundPlayer().url(), folder.file(QStringLiteral("SND-Extreme - tada.mp3")));
            EXPECT_GE(monitor->waitForSound(10000), 0) << "the default sound was not heard";
            EXPECT_TRUE(ui.scroller.filter(QStringLiteral("Currently playing")).isEmpty());
            EXPECT_EQ(ui.scroller.filter(QStringLiteral("corrupt or unavailable")).size(), 1);
            EXPECT_FALSE(st().CDPlaying);
            // Silence between rounds, so that the next waitForSound() cannot be satisfied by this
            // round's default sound.
            soundPlayer().close();
            EXPECT_TRUE(monitor->fallsQuiet(3000, kQuiet, 500));
        }
    }
}

TEST_F(CdImageTest, ADiscWhoseSoundCannotReachAnOutputRingsTheDefaultSound)
{
    // The disc reads fine, but the sound output it was told to use is not there.
    setCdOutputDevice("solvane_no_such_sink");
    ring(1, SoundKind::MusicCD);
    // Polled, unlike the unusable images above: the disc itself opens, and the fault lies only in
    // the output.
    const bool fellBack = playing(folder.file(QStringLiteral("SND-Extreme - tada.mp3")), 15000);
    // Put back before the ASSERT, which would leave the test. The CD output is set once for the
    // whole process and TearDown does not restore it, so later CD tests would inherit the missing
    // sink.
    setCdOutputDevice(g_sink->name().toUtf8());
    ASSERT_TRUE(fellBack) << "no fallback when the CD's sound could not reach an output";
    EXPECT_GE(monitor->waitForSound(10000), 0) << "the default sound was not heard";
    EXPECT_FALSE(st().CDPlaying);
    EXPECT_EQ(ui.scroller.filter(QStringLiteral("corrupt or unavailable")).size(), 1);
    // Here the slot itself changes to Preset, whereas a failing radio station stays the slot's
    // choice.
    EXPECT_EQ(slotKind(1), SoundKind::Preset);
}

} // namespace
