/*
 * Checks how a sound file is chosen, started and followed up: validation in JouerMP3(), the
 * built-in or outside player, replay at the end of the file, and the fallbacks when a file fails.
 * The built-in player is a fake, so a test raises its events with finish() or fail() and then
 * calls deliver() before looking at the result. The outside player is a real shell script run as a
 * separate process. What happens after an event depends on the alarm flags and the slot in st(),
 * so these are set before the event is raised.
 */
#include "sound_fixture.h"

#include "sound/dispatcher.h"
#include "sound/file_player.h"
#include "sound/outside_player.h"
#include "sound/sound_slots.h"
#include "support/recording_sound_host.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace {

// The whole scroller line, not just its start, because the tests compare complete lists of
// messages with it.
const QString kInvalidAlert = QStringLiteral(
    "alert: The file you specified for this alarm was not valid or could not be found. Therefore, we are "
    "using a Solvane preset. Please review your sound settings by clicking on 'SET'.");

class FilePlayerTest : public SoundFixture {
protected:
    // The content is filler and no real audio: with the fake player only the name, the existence
    // and the size of the file matter. The size matters where a countdown is worked out from it.
    QString write(const QString& name, int bytes = 4000)
    {
        folder.write(name, QByteArray(bytes, 'x'));
        return folder.file(name);
    }
    QString midi() const { return folder.file(QStringLiteral("SND-Extreme - tada.mid")); }
};

TEST_F(FilePlayerTest, ChecksTheFileAndPostsWhatPlays)
{
    const QString song = write(QStringLiteral("Wake Up.mp3"));
    const QString capitals = write(QStringLiteral("LOUD.MP3"));
    const QString text = write(QStringLiteral("notes.txt"));
    const QString ogg = write(QStringLiteral("Birds.ogg"));
    const QString opus = write(QStringLiteral("Birds.opus"));
    const QString flac = write(QStringLiteral("Birds.flac"));
    const QString dirLike = write(QStringLiteral("m.mp3dir.txt"));
    struct Case {
        const char* what;
        QString given;
        QString played;
        QString message;
        bool invalid;
    };
    // Only the end of the name counts as its extension, in any case of letters, so "m.mp3dir.txt"
    // is refused. A refused file is still announced under its own name first; the alert follows
    // and the .mid file plays.
    const Case cases[] = {
        { "a sound file", QStringLiteral("  ") + song + QStringLiteral(" "), song,
            QStringLiteral("music: Playing \"Wake Up.mp3\""), false },
        { "extension in capitals", capitals, capitals, QStringLiteral("music: Playing \"LOUD.MP3\""), false },
        { "an Ogg Vorbis file", ogg, ogg, QStringLiteral("music: Playing \"Birds.ogg\""), false },
        { "an Opus file", opus, opus, QStringLiteral("music: Playing \"Birds.opus\""), false },
        { "a FLAC file", flac, flac, QStringLiteral("music: Playing \"Birds.flac\""), false },
        { "not a sound file", text, midi(), QStringLiteral("music: Playing \"notes.txt\""), true },
        { "sound extension inside the name", dirLike, midi(),
            QStringLiteral("music: Playing \"m.mp3dir.txt\""), true },
        { "missing file", folder.file(QStringLiteral("gone.wav")), midi(),
            QStringLiteral("music: Playing \"gone.wav\""), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.scroller.clear();
        player.started.clear();
        JouerMP3(c.given);
        ASSERT_EQ(player.started.size(), 1);
        EXPECT_EQ(player.started.first(), c.played);
        QStringList expected { c.message };
        if (c.invalid)
            expected << kInvalidAlert;
        EXPECT_EQ(ui.scroller, expected);
    }
}

TEST_F(FilePlayerTest, SilenceIsQuietAndOnlyARingingSoundShowsTheSpacebarHint)
{
    // The silent sound rings nothing: no hint to snooze, even for a new user.
    for (const int firstTimer : { 5, 4 }) {
        st().settings.FirstTimer = firstTimer;
        JouerUnSilence();
        EXPECT_TRUE(ui.scroller.isEmpty()) << firstTimer;
        EXPECT_EQ(player.url(), folder.file(QStringLiteral("silence.mp3")));
    }
    // FirstTimer is still 4 from the last pass of the loop. The list is compared whole, so for a
    // new user the hint stands in place of the "Playing" line.
    JouerMP3(write(QStringLiteral("a.wav")));
    EXPECT_EQ(ui.scroller, QStringList { QStringLiteral("music: Press Spacebar To Snooze") });
}

TEST_F(FilePlayerTest, FillsEmptyPlaybackSettings)
{
    JouerMP3(write(QStringLiteral("a.wav")));
    EXPECT_EQ(st().settings.PlayBackMethod.toString(), QStringLiteral("built-in"));
    EXPECT_EQ(st().settings.MediaPlayer.toString(), QStringLiteral("built-in"));
}

// The user's own player: a real program that writes the arguments it got into a file.
class OutsidePlayerTest : public FilePlayerTest {
protected:
    OutsidePlayerTest()
    {
        argsFile = folder.file(QStringLiteral("args.txt"));
        program = folder.file(QStringLiteral("player.sh"));
        // The script writes each argument on a line of its own, so a path split at its blanks
        // would show up as several lines.
        folder.write(QStringLiteral("player.sh"),
            QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\n")
                .arg(argsFile)
                .toUtf8());
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        st().record.externalPlayOn = 1;
        // The trailing NULs stand for a fixed-length field that was not filled; the path can be
        // started only after they are removed.
        st().record.externalProgram = program + QString(5, QChar(0));
        outsidePlayer().reset();
    }
    // The player runs on its own, so the file is polled for up to ten seconds. The shell creates
    // it empty before anything is written, hence the wait for a final newline; with one argument
    // that newline means the text is complete. A timeout returns an empty string, which fails the
    // comparison.
    QString argsReceived() const
    {
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            QFile f(argsFile);
            if (f.open(QIODevice::ReadOnly)) {
                const QByteArray all = f.readAll();
                if (all.endsWith('\n'))
                    return QString::fromUtf8(all);
            }
            QThread::msleep(20);
        }
        return {};
    }
    QString argsFile, program;
};

TEST_F(OutsidePlayerTest, GetsTheFileAsOneArgumentAndSetsTheReplayCountdown)
{
    // Blanks, quotes, $( ) and a semicolon would be split or run if the path went through a shell
    // command line. It has to arrive unchanged as a single argument.
    const QString hostile = write(QStringLiteral("a \"b\" $(touch pwned); c.mp3"), 1'000'000);
    JouerMP3(hostile);
    EXPECT_EQ(argsReceived(), hostile + QLatin1Char('\n'));
    EXPECT_FALSE(folder.exists(QStringLiteral("pwned")));
    EXPECT_TRUE(player.started.isEmpty());
    // The same 62 that GetDelay() gives for 1,000,000 bytes: here the countdown comes from the
    // size of the file.
    EXPECT_EQ(st().ReplayCountdown, 62);
    EXPECT_EQ(st().record.externalProgram, program); // cleaned of NULs and kept
    EXPECT_EQ(st().record.externalPlayOn, 1);
}

TEST_F(OutsidePlayerTest, PresetsReplayAfterSevenSecondsAndEdenSwampAfterTwentyFive)
{
    JouerMP3(write(QStringLiteral("SND-Smooth - Eden swamp.mp3")));
    // A fixed value for this preset, not one from its size: the file has 4000 bytes, and
    // GetDelay() already gives 0 for 16,000.
    EXPECT_EQ(st().ReplayCountdown, 25);
    JouerMP3(folder.file(QStringLiteral("SND-Smooth - Airport.mp3")));
    EXPECT_EQ(st().ReplayCountdown, 7);
}

TEST_F(OutsidePlayerTest, MissingOrEmptyProgramFallsBackToTheBuiltInPlayerForGood)
{
    for (const QString& path : { QString(), folder.file(QStringLiteral("no-such-player")) }) {
        SCOPED_TRACE(path.toStdString());
        // Set again on each pass, because the fallback turns the choice off in the record.
        st().record.externalPlayOn = 1;
        st().record.externalProgram = path;
        player.started.clear();
        const QString song = write(QStringLiteral("a.wav"));
        JouerMP3(song);
        EXPECT_EQ(player.started, QStringList { song });
        EXPECT_EQ(st().record.externalPlayOn, 0);
    }
}

TEST_F(OutsidePlayerTest, AnUnknownPlayerChoiceStillRingsInTheBuiltInPlayer)
{
    // Neither 0 nor 1. Unlike a missing program, such a value is left in the record as it is.
    for (qint16 choice : { qint16(-1), qint16(2) }) {
        st().record.externalPlayOn = choice;
        player.started.clear();
        const QString song = write(QStringLiteral("a.wav"));
        JouerMP3(song);
        EXPECT_EQ(player.started, QStringList { song }) << choice;
        EXPECT_EQ(st().record.externalPlayOn, choice);
    }
}

TEST_F(OutsidePlayerTest, ProgramThatCannotStartIsSaidAndTheBuiltInPlayerPlays)
{
    // The file exists, so it gets past the check for a missing program and fails only when it is
    // started, for want of the execute permission.
    const QString notExecutable = write(QStringLiteral("player.txt"));
    QFile::setPermissions(notExecutable, QFile::ReadOwner);
    st().record.externalProgram = notExecutable;
    const QString song = write(QStringLiteral("a.wav"));
    JouerMP3(song);
    EXPECT_EQ(player.started, QStringList { song });
    EXPECT_EQ(alerts().filter(QStringLiteral("could not be started")).size(), 1);
}

TEST_F(FilePlayerTest, EndOfMediaReplaysOnlyWhileTheAlarmRings)
{
    struct Case {
        const char* what;
        int alarmState;
        bool stopped, snoozed;
        bool replay;
        int stateAfter;
        bool naturalMessage;
    };
    // Only a ringing alarm that is neither stopped nor snoozed asks for a replay. An end after a
    // stop takes the state from 1 to 0 and posts the message; a snooze stays at 2 and an idle end
    // changes nothing.
    const Case cases[] = {
        { "ringing", 1, false, false, true, 1, false },
        { "snoozed", 2, false, true, false, 2, false },
        { "stopped", 1, true, false, false, 0, true },
        { "idle: the silent sound or a preview ended", 0, false, false, false, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.scroller.clear();
        st().AlarmState = c.alarmState;
        st().AlarmStopped = c.stopped;
        st().SnoozeActive = c.snoozed;
        st().ReplayRequested = false;
        JouerMP3(write(QStringLiteral("a.wav")));
        ui.scroller.clear();
        player.finish();
        deliver();
        EXPECT_EQ(st().ReplayRequested, c.replay);
        EXPECT_EQ(st().AlarmState, c.stateAfter);
        // Both end events of one file give one message.
        EXPECT_EQ(ui.scroller.count(QStringLiteral("normal: Last alarm stopped naturally")),
            c.naturalMessage ? 1 : 0);
    }
}

TEST_F(FilePlayerTest, FinishedInThePlayStateTextEndsThePlayback)
{
    st().AlarmState = 1;
    JouerMP3(write(QStringLiteral("a.wav")));
    // A state number is just stored as text, here "3". Only the word "finished" acts as an end of
    // media, and it empties the text again.
    writeDdetest(QString::number(mediaPlayerState()));
    EXPECT_EQ(st().ddetest, QStringLiteral("3"));
    EXPECT_FALSE(st().ReplayRequested);
    writeDdetest(QStringLiteral("finished"));
    EXPECT_TRUE(st().ReplayRequested);
    EXPECT_TRUE(st().ddetest.isEmpty());
}

TEST_F(FilePlayerTest, CorruptFileInAFolderPlaylistIsNotedAndAnotherIsPicked)
{
    st().record.soundKind[1] = SoundKind::FolderPlaylist;
    st().record.playlistFolder[1] = folder.path();
    st().CurrentSlot = 1;
    const QString bad = write(QStringLiteral("bad.mp3"));
    JouerMP3(bad);
    player.started.clear();
    player.fail();
    deliver();
    EXPECT_EQ(st().PlaylistErrorCount, 1);
    EXPECT_EQ(st().CorruptFileList, QStringList { bad });
    // Another file of the folder is picked, never the bad one.
    ASSERT_EQ(player.started.size(), 1);
    EXPECT_NE(player.started.first(), bad);
    // The pick is random, so the test can only require a file from this folder other than the bad
    // one.
    EXPECT_TRUE(player.started.first().startsWith(folder.path()));
}

TEST_F(FilePlayerTest, CorruptFileGivesWayToTheDefaultSoundWithoutAStop)
{
    // Makes a stop change the flags as well as be counted. A stop on the way to the default sound
    // would then also show in AlarmState and AlarmStopped below.
    soundHost.stopsWith([&] {
        st().AlarmStopped = true;
        st().AlarmState = 0;
    });
    // A reference, so the check after deliver() sees the current count and not the one from before
    // the failure.
    const int& stops = soundHost.stops;
    const QString bad = write(QStringLiteral("bad.mp3"));
    st().record.soundKind[1] = SoundKind::SingleFile;
    st().record.singleFile[1] = bad;
    st().CurrentSlot = 1;
    st().AlarmState = 1;
    Jouer();
    player.fail();
    deliver();

    EXPECT_EQ(stops, 0) << "the ringing alarm was stopped on its way to the default sound";
    EXPECT_EQ(player.url(), folder.file(QStringLiteral("SND-Extreme - tada.mp3")));
    EXPECT_EQ(slotKind(1), SoundKind::Preset);
    EXPECT_EQ(st().AlarmState, 1);
    EXPECT_FALSE(st().AlarmStopped);
    // The default sound plays again at its end rather than ending the alarm.
    player.finish();
    deliver();
    // Depends on the flags checked above: with AlarmStopped set, the end of the default sound
    // would end the alarm instead of asking for a replay.
    EXPECT_TRUE(st().ReplayRequested);
}

TEST_F(FilePlayerTest, DamagedDefaultSoundGoesToTheMidiFallbackAndThenSaysNothingPlays)
{
    st().record.soundKind[1] = SoundKind::Preset;
    st().record.presetFile[1] = st().DefaultSoundPath;
    st().CurrentSlot = 1;
    st().AlarmState = 1;
    Jouer();
    player.fail();
    deliver();
    EXPECT_EQ(player.url(), midi());
    // The failed file already is the default, so falling back to it again would loop. The .mid
    // file is next, with the invalid file alert and without the one about the default alarm.
    EXPECT_EQ(alerts(), QStringList { kInvalidAlert });

    player.fail();
    deliver();
    EXPECT_EQ(player.started.size(), 2); // nothing more to try
    EXPECT_EQ(alerts().filter(QStringLiteral("No alarm sound could be played")).size(), 1);
    // The total over both failures, not three for each.
    EXPECT_EQ(ui.beeps, 3);
}

TEST_F(FilePlayerTest, NoPlayerAtAllIsSaidLoudly)
{
    player.available = false;
    JouerMP3(folder.file(QStringLiteral("SND-Smooth - Airport.mp3")));
    EXPECT_TRUE(player.started.isEmpty());
    EXPECT_EQ(alerts().filter(QStringLiteral("no media player is available")).size(), 1);
    EXPECT_EQ(ui.beeps, 3);
}

TEST(FilePlayerHelpers, JustNameGetDelayAndBlankNuls)
{
    struct Case {
        QString path, name;
    };
    const Case names[] = {
        { QStringLiteral("/home/me/Music/wake.mp3"), QStringLiteral("wake.mp3") },
        { QStringLiteral("wake.mp3"), QStringLiteral("wake.mp3") },
        { QStringLiteral("/home/me/Music/"), QStringLiteral("Music/") },
        { QStringLiteral("C:\\Sounds\\ring.wav"), QStringLiteral("ring.wav") },
    };
    for (const Case& c : names)
        EXPECT_EQ(JustName(c.path), c.name) << c.path.toStdString();
    // Builds /d0/d1 and so on up to /d24, which has 25 separators. The result starts after the
    // twentieth, the one before d19, so a very deep path keeps several folders in its name.
    QString deep;
    for (int i = 0; i < 25; ++i)
        deep += QStringLiteral("/d%1").arg(i);
    EXPECT_EQ(JustName(deep), QStringLiteral("d19/d20/d21/d22/d23/d24"));

    TempProgramFolder folder;
    folder.write(QStringLiteral("big.mp3"), QByteArray(1'000'000, 'x'));
    folder.write(QStringLiteral("small.mp3"), QByteArray(16'000, 'x'));
    EXPECT_EQ(GetDelay(folder.file(QStringLiteral("big.mp3"))), 62);
    // A short file gives 0, so a caller cannot count on a positive delay.
    EXPECT_EQ(GetDelay(folder.file(QStringLiteral("small.mp3"))), 0);

    QString text = QStringLiteral("  /usr/bin/player") + QString(3, QChar(0));
    // The argument is cleaned in place as well as returned, leading blanks included. That is how a
    // cleaned program path can end up back in the record.
    EXPECT_EQ(BlankNuls(text), QStringLiteral("/usr/bin/player"));
    EXPECT_EQ(text, QStringLiteral("/usr/bin/player"));
}

TEST_F(FilePlayerTest, PlayWavHandsTheFileToTheClickPlayer)
{
    PlayWav(folder.file(QStringLiteral("button.wav")));
    // Click sounds are recorded by wav, apart from the player that rings the alarms.
    EXPECT_EQ(wav.played, QStringList { folder.file(QStringLiteral("button.wav")) });
}

} // namespace
