/*
 * Runs the CD presence check and the random CD play against a scripted disc that logs each
 * command, so the tests compare exact command strings and their order. A test shapes the disc and
 * the list of numbers still to play, fixes the random picks, then calls IsCDPresent(),
 * CDRandomInit() or CDRandomJouer(). These share st(): ListeMP3 shrinks with each number tried,
 * and NextTrackSwitch holds the time of the next change.
 */
#include "sound_fixture.h"

#include "sound/cd_player.h"
#include "sound/sound_random.h"
#include "sound/sound_slots.h"
#include "support/fake_clock.h"

namespace {

QStringList allTracks()
{
    QStringList out;
    for (int i = 1; i <= 20; ++i)
        out.append(QString::number(i));
    return out;
}

class CdPlayerTest : public SoundFixture {
protected:
    CdPlayerTest()
    {
        cd.present = true;
        cd.tracks = 3;
        st().CurrentSlot = 1;
        st().record.soundKind[1] = SoundKind::RandomCD;
        st().ListeMP3.clear();
        st().NextTrackSwitch = QVariant();
    }
    ~CdPlayerTest() override { installSoundRandom({}); }
    // The random picks return these list positions in turn (then 0).
    void pickPositions(QList<int> positions)
    {
        installSoundRandom([positions = std::move(positions), n = 0](
                               int) mutable { return n < positions.size() ? positions.at(n++) : 0; });
    }
    // Positions in the list that pick these track numbers in turn.
    void pickTracks(const QList<int>& tracks)
    {
        // A picked number leaves the list before the next pick, so each position counts in the
        // shortened list: from a full list, tracks 3 and 7 become positions 2 and 5, not 2 and 6.
        // Each number asked for must still be in the list.
        QStringList list = st().ListeMP3.isEmpty() ? allTracks() : st().ListeMP3;
        QList<int> positions;
        for (int t : tracks) {
            const int at = int(list.indexOf(QString::number(t)));
            positions.append(at);
            list.removeAt(at);
        }
        pickPositions(positions);
    }
    FakeClock clock { QDateTime(QDate(2026, 3, 2), QTime(6, 30, 0)) };
};

TEST_F(CdPlayerTest, PresenceNeedsAMediumWithTwoTracks)
{
    const struct Case {
        const char* what;
        bool present;
        int tracks;
        bool statusFails;
        bool expected;
    } cases[] = {
        { "no disc", false, 0, false, false },
        { "one track", true, 1, false, false },
        { "two tracks", true, 2, false, true },
        { "twelve tracks", true, 12, false, true },
        { "no answer", true, 12, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cd.present = c.present;
        cd.tracks = c.tracks;
        cd.statusFails = c.statusFails;
        cd.log.clear();
        EXPECT_EQ(IsCDPresent(), c.expected);
        EXPECT_EQ(cd.log.first(), QStringLiteral("status cdaudio media present"));
        // The track count is asked only after the drive has reported a medium; with no disc or no
        // answer the check ends at the first command.
        EXPECT_EQ(cd.log.contains(QStringLiteral("status cdaudio number of tracks wait")),
            c.present && !c.statusFails);
    }
}

TEST_F(CdPlayerTest, MissingTracksAreDroppedSilentlyAndTheTrackThatPlaysSetsTheSwitchTime)
{
    cd.lengths[3] = QStringLiteral("04:05:33");
    // 20 and 7 are beyond this three-track disc, so their play commands fail and the next pick
    // follows.
    pickTracks({ 20, 7, 3 });

    EXPECT_TRUE(CDRandomInit());

    EXPECT_EQ(slotKind(1), SoundKind::RandomCD);
    EXPECT_EQ(cd.log.mid(0, 3),
        (QStringList { QStringLiteral("close all wait"), QStringLiteral("open cdaudio wait shareable"),
            QStringLiteral("set cdaudio time format tmsf wait") }));
    EXPECT_EQ(cd.log.mid(3),
        (QStringList { QStringLiteral("play cdaudio from 20 to 21"),
            QStringLiteral("play cdaudio from 7 to 8"), QStringLiteral("play cdaudio from 3 to 4"),
            QStringLiteral("status cdaudio length track 3") }));
    // 04:05 is 245 seconds, and one more is added; the 33 frames add nothing further. The default
    // length 03:00:00 gives 181 in the same way.
    EXPECT_EQ(st().NextTrackSwitch.toDateTime(), clock.now().addSecs(246));
    EXPECT_EQ(st().ListeMP3.size(), 17);
    EXPECT_FALSE(st().ListeMP3.contains(QStringLiteral("3")));
    EXPECT_TRUE(player.started.isEmpty());
    EXPECT_TRUE(alerts().isEmpty());
}

TEST_F(CdPlayerTest, EachTrackSwitchPlaysAnotherTrackAndAnEmptyListIsRefilled)
{
    cd.tracks = 12;
    st().ListeMP3 = { QStringLiteral("5") };
    // The first 0 takes "5", the only entry; the second takes "1" from the refilled list.
    pickPositions({ 0, 0 });
    EXPECT_TRUE(CDRandomJouer());
    EXPECT_EQ(cd.playsAsked(), QList<int> { 5 });
    EXPECT_TRUE(st().ListeMP3.isEmpty());

    // The next switch of the ringing tick: the list has run out, so it is filled again.
    cd.log.clear();
    clock.advance(181);
    st().record.soundKind[1] = SoundKind::Preset; // refilling sets the kind again
    EXPECT_TRUE(CDRandomJouer());
    EXPECT_EQ(cd.playsAsked(), QList<int> { 1 });
    EXPECT_EQ(st().ListeMP3, allTracks().mid(1));
    EXPECT_EQ(slotKind(1), SoundKind::RandomCD);
    EXPECT_EQ(st().NextTrackSwitch.toDateTime(), clock.now().addSecs(181));
}

TEST_F(CdPlayerTest, ADiscWhoseFirstTrackDoesNotPlayEndsInTheDefaultSound)
{
    cd.unplayable = { 1 }; // a data track first
    // 9 is not on the disc and is passed over. 1 is on it but fails, and that ends the search even
    // though tracks 2 and 3 would play.
    pickTracks({ 9, 1 });

    EXPECT_FALSE(CDRandomInit());

    EXPECT_EQ(cd.playsAsked(), (QList<int> { 9, 1 }));
    EXPECT_EQ(player.started, QStringList { folder.file(QStringLiteral("SND-Extreme - tada.mp3")) });
    EXPECT_EQ(slotKind(1), SoundKind::Preset);
    EXPECT_EQ(alerts().size(), 1);
}

TEST_F(CdPlayerTest, ADiscWithNoPlayableTrackEndsAfterOneRoundOfTheList)
{
    cd.unplayable = { 1, 2, 3 };
    // Track 1 last: every other number is tried and dropped first.
    QList<int> order;
    // A failing track 1 ends the search, so it has to come last for all twenty numbers to be
    // asked. The picks are then positions 19 down to 0.
    for (int t = 20; t >= 1; --t)
        order.append(t);
    pickTracks(order);

    EXPECT_FALSE(CDRandomInit());
    EXPECT_EQ(cd.playsAsked(), order);
    EXPECT_EQ(player.started.size(), 1);
}

} // namespace
