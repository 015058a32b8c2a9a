/*
 * Drives Jouer() with each kind of sound a slot can hold and checks what reaches the player or the
 * CD, what is posted to the user and what the slot holds afterwards. A test fills a slot with
 * setSlot(), calls Jouer() and reads the recorded starts, scroller lines and beeps. When a source
 * cannot play, the default sound rings with one alert; for files and CDs the slot itself changes
 * to that preset, while a radio slot keeps its station and falls back only until the ring ends.
 */
#include "sound_fixture.h"

#include "sound/dispatcher.h"
#include "sound/file_player.h"
#include "sound/sound_random.h"
#include "sound/sound_slots.h"

#include <QFile>

namespace {

// Used with filter(), which matches part of a line, so the opening words are enough to count these
// alerts. DefaultAlertTextIsExact checks the full wording.
const QString kDefaultAlertStart = QStringLiteral(
    "alert: The alarm you specified was corrupt or unavailable so Solvane is playing the default alarm");

class DispatcherTest : public SoundFixture {
protected:
    // Also makes the slot current, since Jouer() plays the current slot. Fields not given become
    // all blanks, which must read as empty. Padding does not cut, so a path longer than 200
    // characters stays whole; the radio address is stored without padding.
    void setSlot(int slot, const QString& kind, const QString& preset = {}, const QString& single = {},
        const QString& radio = {})
    {
        // Fixed texts as the record holds them: blank padded.
        st().record.soundKind[slot] = kind.leftJustified(80, QLatin1Char(' '));
        st().record.presetFile[slot] = preset.leftJustified(200, QLatin1Char(' '));
        st().record.singleFile[slot] = single.leftJustified(200, QLatin1Char(' '));
        st().record.radioAddress[slot] = radio;
        st().CurrentSlot = slot;
    }
};

TEST_F(DispatcherTest, EachKindPlaysItsSourceOrTheDefaultSound)
{
    const QString airport = folder.file(QStringLiteral("SND-Smooth - Airport.mp3"));
    const QString tada = folder.file(QStringLiteral("SND-Extreme - tada.mp3"));
    const QString gone = folder.file(QStringLiteral("gone.mp3"));
    struct Case {
        const char* what;
        QString kind, preset, single, radio;
        QString played;
        bool defaultApplied;
        QString kindAfter;
    };
    // The kind decides before the files do: an empty kind rings the default although its preset
    // exists, while an unknown kind plays its preset and stays as it is. A missing preset or
    // single file turns the slot into the default preset.
    const Case cases[] = {
        { "empty kind", QString(), airport, {}, {}, tada, true, SoundKind::Preset },
        { "preset present", SoundKind::Preset, airport, {}, {}, airport, false, SoundKind::Preset },
        { "preset deleted", SoundKind::Preset, gone, {}, {}, tada, true, SoundKind::Preset },
        { "playlist file row plays its preset", SoundKind::PlaylistFile, airport, {}, {}, airport, false,
            SoundKind::PlaylistFile },
        { "unknown kind plays its preset", QStringLiteral("junk"), airport, {}, {}, airport, false,
            QStringLiteral("junk") },
        { "single file present", SoundKind::SingleFile, {}, airport, {}, airport, false,
            SoundKind::SingleFile },
        { "single file missing", SoundKind::SingleFile, {}, gone, {}, tada, true, SoundKind::Preset },
        { "radio", SoundKind::Radio, {}, {}, QStringLiteral("http://127.0.0.1:9/stream"),
            QStringLiteral("http://127.0.0.1:9/stream"), false, SoundKind::Radio },
        // The station stays the slot's choice; the default rings for this ring only.
        { "radio without address", SoundKind::Radio, {}, {}, QString(), tada, true, SoundKind::Radio },
        { "music CD without a disc", SoundKind::MusicCD, {}, {}, {}, tada, true, SoundKind::Preset },
        { "random CD without a disc", SoundKind::RandomCD, {}, {}, {}, tada, true, SoundKind::Preset },
        { "folder playlist not available", SoundKind::FolderPlaylist, {}, {}, {}, tada, true,
            SoundKind::Preset },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.scroller.clear();
        ui.beeps = 0;
        player.started.clear();
        st().AlarmState = 0;
        // The radio case without an address leaves the ring on its fallback. Carried into the next
        // case, that would ring the default without the alert and beeps expected there.
        endRingFallback();
        setSlot(1, c.kind, c.preset, c.single, c.radio);

        Jouer();

        // Exactly one start per ring: a failed source must not reach the player before the default
        // does. The assert also guards first() below against an empty list.
        ASSERT_EQ(player.started.size(), 1) << player.started.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(player.started.first(), c.played);
        EXPECT_EQ(st().AlarmState, 1);
        EXPECT_EQ(ui.beeps, c.defaultApplied ? 3 : 0);
        EXPECT_EQ(ui.scroller.filter(kDefaultAlertStart).size(), c.defaultApplied ? 1 : 0);
        EXPECT_EQ(slotKind(1), c.kindAfter);
        // A slot that became a preset must also hold the default's path, or its next ring would
        // look for the old file again. The radio slot is left out because it keeps its own
        // settings.
        if (c.defaultApplied && c.kindAfter == SoundKind::Preset) {
            EXPECT_EQ(slotPresetFile(1), tada);
        }
        EXPECT_FALSE(st().CDPlaying);
    }
}

TEST_F(DispatcherTest, AFailedStationRingsTheDefaultForThisRingOnlyAndStaysChosen)
{
    const QString tada = folder.file(QStringLiteral("SND-Extreme - tada.mp3"));
    const QString airport = folder.file(QStringLiteral("SND-Smooth - Airport.mp3"));
    const QString station = QStringLiteral("http://127.0.0.1:9/live");
    setSlot(1, SoundKind::Radio, airport, {}, station);
    st().AlarmState = 1;
    st().AlarmStopped = false;

    Jouer();
    ASSERT_EQ(player.started, QStringList { station });
    // What the player's error event does when the stream fails (a 404): stop, then the default.
    emit player.error(QStringLiteral("Not Found"));
    deliver();
    deliver();
    // One start for the station and one for the default; a third would mean that the single error
    // was handled twice.
    ASSERT_EQ(player.started.size(), 2) << player.started.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(player.started.last(), tada);
    EXPECT_EQ(ui.scroller.filter(kDefaultAlertStart).size(), 1);

    // The replays of this ring ring the default, without a new alert.
    Jouer();
    EXPECT_EQ(player.started.last(), tada);
    EXPECT_EQ(ui.scroller.filter(kDefaultAlertStart).size(), 1);
    EXPECT_EQ(slotKind(1), SoundKind::Radio);
    EXPECT_EQ(slotRadioAddress(1), station);
    // The slot's own preset is untouched too: the fallback lasts for the ring and is not written
    // into the record.
    EXPECT_EQ(slotPresetFile(1), airport);

    // The stop ends this ring: the next one tries the station again.
    st().AlarmStopped = true;
    closeMediaPlayer();
    // The stop flag is up while the player closes, which marks the end of the ring, and goes down
    // again before the next ring starts.
    st().AlarmStopped = false;
    Jouer();
    EXPECT_EQ(player.started.last(), station);
}

TEST_F(DispatcherTest, DefaultAlertTextIsExact)
{
    setSlot(1, QString());
    Jouer();
    ASSERT_FALSE(alerts().isEmpty());
    EXPECT_EQ(alerts().first(),
        QStringLiteral("alert: The alarm you specified was corrupt or unavailable so Solvane is playing the "
                       "default alarm to MAKE SURE you wake up.\r\n\r\nWe appologize for that last minute "
                       "change but that was made to make sure you wake up. You will need to review your "
                       "sound settings for that alarm."));
}

TEST_F(DispatcherTest, MissingDefaultPresetEndsAfterOneAttemptWithTheMidiFallback)
{
    // With the default file gone as well, the search has to end: the missing preset leads to the
    // default, and the missing default to the .mid file. Neither missing file is handed to the
    // player, so there is one start but two different alerts.
    QFile::remove(folder.file(QStringLiteral("SND-Extreme - tada.mp3")));
    setSlot(1, SoundKind::Preset, folder.file(QStringLiteral("gone.mp3")));

    Jouer();

    ASSERT_EQ(player.started.size(), 1);
    EXPECT_EQ(player.started.first(), folder.file(QStringLiteral("SND-Extreme - tada.mid")));
    EXPECT_EQ(ui.scroller.filter(kDefaultAlertStart).size(), 1);
    EXPECT_EQ(alerts().filter(QStringLiteral("not valid or could not be found")).size(), 1);
    EXPECT_EQ(ui.beeps, 3);
    EXPECT_EQ(st().AlarmState, 1);
}

TEST_F(DispatcherTest, RadioPostsItsMessagesAndTheSpacebarHintWhileNew)
{
    // 4 is the last value that still shows the hint and 5 the first that does not. The blanks
    // around the address must be gone when the player gets it.
    for (int firstTimer : { 4, 5 }) {
        SCOPED_TRACE(firstTimer);
        ui.scroller.clear();
        st().settings.FirstTimer = firstTimer;
        setSlot(1, SoundKind::Radio, {}, {}, QStringLiteral("  http://127.0.0.1:9/live  "));
        Jouer();
        QStringList expected { QStringLiteral("music: Playing Radio (allow buffer time)") };
        if (firstTimer < 5)
            expected << QStringLiteral("music: Press Spacebar To Snooze");
        EXPECT_EQ(ui.scroller, expected);
        EXPECT_EQ(player.url(), QStringLiteral("http://127.0.0.1:9/live"));
    }
}

TEST_F(DispatcherTest, CDKindsUseTheDiscWhenPresent)
{
    cd.present = true;
    cd.tracks = 12;

    setSlot(1, SoundKind::MusicCD);
    Jouer();
    // The first two commands are the presence check; the disc is played only after both have
    // answered.
    EXPECT_EQ(cd.log,
        (QStringList { QStringLiteral("status cdaudio media present"),
            QStringLiteral("status cdaudio number of tracks wait"), QStringLiteral("play cdaudio") }));
    EXPECT_TRUE(st().CDPlaying);
    EXPECT_TRUE(ui.scroller.contains(QStringLiteral("music: Currently playing CD")));
    EXPECT_EQ(st().AlarmState, 1);

    st().CDPlaying = false;
    cd.log.clear();
    // Taking the last entry each time walks down from 20. Numbers 20 to 13 are not on the
    // twelve-track disc, so 12 is the ninth one asked and the first that plays.
    installSoundRandom([](int count) { return count - 1; }); // "20", then "19", ...
    setSlot(1, SoundKind::RandomCD);
    Jouer();
    // This fixture has no destructor that takes the picker out, so the test does it as soon as the
    // ring has started.
    installSoundRandom({});
    EXPECT_EQ(cd.playsAsked(), (QList<int> { 20, 19, 18, 17, 16, 15, 14, 13, 12 }));
    EXPECT_TRUE(st().CDPlaying);
    EXPECT_TRUE(ui.scroller.contains(QStringLiteral("music: Currently playing Random CD")));
    EXPECT_TRUE(player.started.isEmpty());
    EXPECT_TRUE(alerts().isEmpty());
}

TEST_F(DispatcherTest, ACDThatIsThereButDoesNotPlayRingsTheDefaultSoundNotSilence)
{
    // The first and last discs fail the presence check, by having fewer than two tracks or by not
    // answering. The other two pass it and fail only at the play command, so a successful check
    // alone must not count as playing. No pick order is set for the random kind: whichever track
    // is drawn, it fails.
    const struct Case {
        const char* what;
        int tracks;
        QSet<int> unplayable;
        bool statusFails;
    } cases[] = {
        { "one track only", 1, {}, false },
        { "audio that cannot be read", 12, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }, false },
        { "a data disc", 3, { 1, 2, 3 }, false },
        { "the drive does not answer", 12, {}, true },
    };
    for (const QString& kind : { SoundKind::MusicCD, SoundKind::RandomCD }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(kind.toStdString() + " / " + c.what);
            cd.present = true;
            cd.tracks = c.tracks;
            cd.unplayable = c.unplayable;
            cd.statusFails = c.statusFails;
            ui.scroller.clear();
            player.started.clear();
            st().CDPlaying = false;
            setSlot(1, kind);

            Jouer();

            EXPECT_EQ(player.started, QStringList { folder.file(QStringLiteral("SND-Extreme - tada.mp3")) });
            EXPECT_EQ(ui.scroller.filter(kDefaultAlertStart).size(), 1);
            // The message may be posted only once a play command has succeeded; otherwise it would
            // announce a CD that is silent.
            EXPECT_TRUE(ui.scroller.filter(QStringLiteral("Currently playing")).isEmpty());
            EXPECT_FALSE(st().CDPlaying);
            EXPECT_EQ(slotKind(1), SoundKind::Preset);
            EXPECT_EQ(st().AlarmState, 1);
        }
    }
}

TEST_F(DispatcherTest, SilentReminderArgumentReadsSlotTwo)
{
    setSlot(2, SoundKind::Preset, folder.file(QStringLiteral("SND-Smooth - Airport.mp3")));
    // Has to follow setSlot(), which makes slot 2 itself current. The reminder value is not a slot
    // of its own: Jouer() reads slot 2 for it.
    st().CurrentSlot = kSilentReminderSlot;
    Jouer();
    ASSERT_EQ(player.started.size(), 1);
    EXPECT_EQ(player.started.first(), folder.file(QStringLiteral("SND-Smooth - Airport.mp3")));
}

TEST_F(DispatcherTest, NeverWrittenFieldsOfNulsReadAsEmpty)
{
    // NULs are not white space to Qt, so trimming alone would leave 80 characters and the field
    // would pass for an unknown kind instead of an empty one.
    st().record.soundKind[1] = QString(80, QChar(0));
    st().CurrentSlot = 1;
    Jouer();
    EXPECT_EQ(slotKind(1), SoundKind::Preset);
    ASSERT_EQ(player.started.size(), 1);
    EXPECT_EQ(player.started.first(), folder.file(QStringLiteral("SND-Extreme - tada.mp3")));
}

} // namespace
