/*
 * Fills real temporary folders with files, lets Jouer ring a slot that plays the folder, and reads
 * the outcome from the fixture's recorded player starts, beeps and scroller lines. The random
 * source is replaced by one that returns 0, so a pick takes the first playable name in list order.
 * The sound list, the corrupt files and the error count live in the shared application state and
 * have to be reset before they mean anything. The last tests leave playback aside and check
 * playlist names, saved list files and the parsing of their bytes.
 */
#include "sound_fixture.h"

#include "sound/dispatcher.h"
#include "sound/folder_playlist.h"
#include "sound/playlist_file.h"
#include "sound/sound_random.h"
#include "sound/sound_slots.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

// Used with filter, so a scroller line counts when it contains this text anywhere.
const QString kDefaultAlertStart = QStringLiteral(
    "alert: The alarm you specified was corrupt or unavailable so Solvane is playing the default alarm");

// A playlist folder beside the program folder, and a slot 1 that plays it.
class FolderPlaylistTest : public SoundFixture {
protected:
    FolderPlaylistTest()
    {
        // Returning 0 makes the picks repeatable: the outcome depends only on the list order and
        // on which files are skipped.
        installSoundRandom([this](int count) {
            picks.append(count);
            return 0;
        });
        // This state outlasts a single test, so a leftover list or corrupt entry would change what
        // the next test picks.
        st().ListeMP3.clear();
        st().CorruptFileList.clear();
        st().PlaylistErrorCount = 0;
        useFolder(music->path());
    }
    // The installed function captures this, so it has to be replaced before the fixture goes away.
    // A test that installed its own source is covered as well.
    ~FolderPlaylistTest() override { installSoundRandom({}); }
    void useFolder(const QString& path)
    {
        // The record's texts are padded with blanks to a fixed width, 80 for the kind and 200 for
        // the folder, so the code under test has to drop the padding. leftJustified pads but does
        // not cut here.
        st().record.soundKind[1] = SoundKind::FolderPlaylist.leftJustified(80, QLatin1Char(' '));
        st().record.playlistFolder[1] = path.leftJustified(200, QLatin1Char(' '));
        st().CurrentSlot = 1;
    }
    // Returns the full path, which is the form the player starts and the corrupt list use. The
    // file closes when f leaves scope, so its bytes are written before the caller goes on.
    QString put(const QString& name, const QByteArray& bytes = QByteArray(3000, 'm'))
    {
        QFile f(music->filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return music->filePath(name);
    }
    QString tada() const { return folder.file(QStringLiteral("SND-Extreme - tada.mp3")); }

    // Held by pointer so that a test can swap in an empty folder. Replacing it deletes the old
    // folder and its files, so paths taken from it no longer lead anywhere.
    std::unique_ptr<QTemporaryDir> music = std::make_unique<QTemporaryDir>();
    QList<int> picks; // the number of candidates each random pick chose from
};

TEST_F(FolderPlaylistTest, ListsTheSoundFilesOfTheFolderInNameOrder)
{
    // The extension counts in either letter case, and only the last one decides: A.MP3 and d.Mid
    // are listed, x.mp3.bak is not. A leading dot does not hide a file.
    for (const char* name :
        { "c.txt", "b.wav", "A.MP3", "d.Mid", "e.wma", "noext", "x.mp3.bak", ".hidden.mp3" })
        put(QString::fromLatin1(name));
    // A folder whose name ends like a sound file must not become a candidate.
    ASSERT_TRUE(QDir(music->path()).mkdir(QStringLiteral("folder.mp3")));
    // A link that points at itself and one back up to the folder: listed by name, never followed.
    ASSERT_TRUE(QFile::link(
        music->filePath(QStringLiteral("loop.mp3")), music->filePath(QStringLiteral("loop.mp3"))));
    ASSERT_TRUE(QFile::link(music->path(), music->filePath(QStringLiteral("up.wav"))));

    // up.wav leads to a folder and drops out of the list. loop.mp3 leads to nothing at all and is
    // still listed, so it is left to the pick to pass over such names.
    ASSERT_TRUE(PreparerListe(1));
    EXPECT_EQ(st().ListeMP3,
        (QStringList { QStringLiteral(".hidden.mp3"), QStringLiteral("A.MP3"), QStringLiteral("b.wav"),
            QStringLiteral("d.Mid"), QStringLiteral("e.wma"), QStringLiteral("loop.mp3") }));
    // The folder comes back without the blanks that useFolder padded it with.
    EXPECT_EQ(playlistFolder(), music->path());
}

TEST_F(FolderPlaylistTest, AFolderOfThousandsOfFilesIsListedWholeAndPicksFromAll)
{
    // Names run from 0000 to 2999, with every third one a jpg: 1000 pictures and 2000 sounds. The
    // zero padding makes name order equal number order, and 2999 % 3 is 2, so the last file is an
    // mp3.
    for (int i = 0; i < 3000; ++i)
        put(QStringLiteral("%1.%2")
                .arg(i, 4, 10, QLatin1Char('0'))
                .arg(i % 3 ? QStringLiteral("mp3") : QStringLiteral("jpg")),
            "x");
    // Takes the last candidate instead of the first. If the list were cut short anywhere, the file
    // started would not be 2999.mp3.
    installSoundRandom([](int count) { return count - 1; });
    Jouer();
    EXPECT_EQ(st().ListeMP3.size(), 2000);
    EXPECT_EQ(player.started, QStringList { music->filePath(QStringLiteral("2999.mp3")) });
}

TEST_F(FolderPlaylistTest, CandidatePathsAreTheSameWithOrWithoutATrailingSeparator)
{
    // A backslash at the end counts as a separator too, and the root folder must not give a
    // doubled slash.
    const struct {
        const char* folder;
        const char* expected;
    } cases[] = {
        { "/m", "/m/x.mp3" },
        { "/m/", "/m/x.mp3" },
        { "/m\\", "/m/x.mp3" },
        { "/", "/x.mp3" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(playlistCandidate(QString::fromLatin1(c.folder), QStringLiteral("x.mp3")),
            QString::fromLatin1(c.expected));
    }
}

TEST_F(FolderPlaylistTest, APickSkipsCorruptAndVanishedFilesAndTheListStaysForTheReplays)
{
    const QString a = put(QStringLiteral("a.mp3"));
    const QString b = put(QStringLiteral("b.mp3"));
    const QString c = put(QStringLiteral("c.mp3"));
    // The link has no target: its name shows up in the folder, but there is nothing to play behind
    // it.
    ASSERT_TRUE(
        QFile::link(music->filePath(QStringLiteral("nowhere")), music->filePath(QStringLiteral("b2.mp3"))));
    // Corrupt files are kept as full paths, while ListeMP3 holds bare names, so the two can be
    // compared only after the folder is put in front.
    st().CorruptFileList << a;

    Jouer(); // lists a, b, b2, c; a is corrupt
    ASSERT_EQ(player.started.size(), 1);
    EXPECT_EQ(player.started.last(), b);
    QFile::remove(b);
    Jouer(); // the next replay: b has gone, b2 points nowhere
    EXPECT_EQ(player.started.last(), c);
    // Still four names although b.mp3 is deleted: the replay picked from the list made by the
    // first call and did not read the folder again.
    EXPECT_EQ(st().ListeMP3.size(), 4);
    EXPECT_EQ(st().AlarmState, 1);
    EXPECT_EQ(ui.beeps, 0);
    // Skipping bad entries leaves the slot a folder playlist as long as one file can be played.
    EXPECT_EQ(slotKind(1), SoundKind::FolderPlaylist);
}

TEST_F(FolderPlaylistTest, EveryWayOfHavingNothingToPlayRingsTheDefaultSoundOnce)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        // Whether ListeMP3 holds names afterwards, which tells a folder that gave no list from one
        // whose names all proved unplayable.
        bool listed;
    };
    // The lambdas capture by reference and run after the loop has made a new folder, so put and
    // music refer to the folder of the current case.
    const Case cases[] = {
        { "folder missing", [&] { useFolder(music->filePath(QStringLiteral("gone"))); }, false },
        { "no folder chosen", [&] { useFolder(QString()); }, false },
        { "a file, not a folder", [&] { useFolder(put(QStringLiteral("song.mp3"))); }, false },
        { "no sound file in it", [&] { put(QStringLiteral("readme.txt")); }, false },
        { "every entry corrupt or gone",
            [&] {
                st().CorruptFileList << put(QStringLiteral("a.mp3")) << put(QStringLiteral("b.wav"));
                QFile::link(
                    music->filePath(QStringLiteral("nowhere")), music->filePath(QStringLiteral("c.mp3")));
            },
            true },
        { "too many corrupt files this run",
            [&] {
                put(QStringLiteral("fine.mp3"));
                // At the limit the folder is not even listed: fine.mp3 could be played, yet
                // ListeMP3 stays empty.
                st().PlaylistErrorCount = kPlaylistErrorLimit;
            },
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The default sound turns the slot into a preset, so each case needs its folder slot set
        // up again as well as a clean folder and clean counters.
        music = std::make_unique<QTemporaryDir>();
        useFolder(music->path());
        st().ListeMP3.clear();
        st().CorruptFileList.clear();
        st().PlaylistErrorCount = 0;
        player.started.clear();
        ui.scroller.clear();
        ui.beeps = 0;
        c.arrange();

        Jouer();

        EXPECT_EQ(player.started, QStringList { tada() });
        EXPECT_EQ(ui.scroller.filter(kDefaultAlertStart).size(), 1);
        EXPECT_EQ(ui.beeps, 3);
        // The slot itself has changed kind, not just the sound of this one ring.
        EXPECT_EQ(slotKind(1), SoundKind::Preset);
        EXPECT_EQ(st().AlarmState, 1);
        EXPECT_EQ(!st().ListeMP3.isEmpty(), c.listed);
    }
}

TEST_F(FolderPlaylistTest, AFileThePlayerCannotDecodeIsCountedAndNeverPickedAgain)
{
    const QString a = put(QStringLiteral("a.mp3"));
    const QString b = put(QStringLiteral("b.mp3"));
    Jouer();
    ASSERT_EQ(player.started, QStringList { a });

    // Jouer is not called again after the failure, so the b.mp3 in the started list below comes
    // from the handling of the failure itself.
    player.fail();
    deliver();

    EXPECT_EQ(st().PlaylistErrorCount, 1);
    EXPECT_EQ(st().CorruptFileList, QStringList { a });
    EXPECT_EQ(player.started, (QStringList { a, b }));
    // With a random source that returns 0, each of these calls would come to a.mp3 first if it
    // could still be picked.
    for (int i = 0; i < 5; ++i)
        Jouer();
    EXPECT_EQ(player.started.count(a), 1);
    EXPECT_EQ(slotKind(1), SoundKind::FolderPlaylist);
    EXPECT_TRUE(alerts().isEmpty());
}

TEST(PlaylistFileTest, TypedNamesAreCutRefusedOrTaken)
{
    const QStringList existing { QStringLiteral("Morning") };
    const QString name30 = QString(30, QLatin1Char('n'));
    // An empty name means that there is nothing to create. It comes with a message when the typed
    // text is refused, and without one when nothing was typed. A name that is too long is the
    // exception: it is cut to 30 characters and still taken.
    const struct Case {
        QString typed;
        QString name;
        QStringList messages;
    } cases[] = {
        { QStringLiteral("Evening"), QStringLiteral("Evening"), {} },
        { QString(25, QLatin1Char('q')), QString(25, QLatin1Char('q')), {} },
        { name30, name30, {} },
        { name30 + QLatin1Char('x'), name30, { PlaylistFile::kTooLong } },
        { QStringLiteral("Morning"), {}, { PlaylistFile::kExists } },
        { QString(), {}, {} },
        { QStringLiteral("../x"), {}, { PlaylistFile::kInvalidName } },
        { QStringLiteral("a/b"), {}, { PlaylistFile::kInvalidName } },
        { QStringLiteral("a\\b"), {}, { PlaylistFile::kInvalidName } },
        { QStringLiteral(".."), {}, { PlaylistFile::kInvalidName } },
        { QStringLiteral(".hidden"), {}, { PlaylistFile::kInvalidName } },
        { QStringLiteral("tab\there"), {}, { PlaylistFile::kInvalidName } },
        { QStringLiteral("<b></b>"), {}, { PlaylistFile::kInvalidName } },
        { QStringLiteral("   "), {}, { PlaylistFile::kInvalidName } },
        { QString(28, QLatin1Char('a')) + QStringLiteral("/../../etc"), {},
            { PlaylistFile::kTooLong, PlaylistFile::kInvalidName } },
        { QStringLiteral("<i>Jazz</i> mix"), QStringLiteral("<i>Jazz</i> mix"), {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // The cut comes before the check. 28 letters and "/../../etc" make 38 characters; cut to
        // 30 they end in "/.", which still holds a slash, so both messages appear in that order.
        const PlaylistFile::NewName answer = PlaylistFile::newPlaylistName(c.typed, existing);
        EXPECT_EQ(answer.name, c.name);
        EXPECT_EQ(answer.messages, c.messages);
    }
}

TEST(PlaylistFileTest, StripTagsCleansTheShownName)
{
    // A line break and a run of blanks each shrink to one blank, and a tag that is never closed
    // takes the rest of the text with it.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        { "<i>Jazz</i> mix", "Jazz mix" },
        { "two\r\nlines", "two lines" },
        { "a  <x>  b", "a b" },
        { "cut <here", "cut" },
        { "  plain  ", "plain" },
        { "", "" },
    };
    for (const auto& c : cases) {
        // StripTags changes its argument and also returns the result, so it needs a variable and
        // both are compared.
        QString text = QString::fromLatin1(c.in);
        EXPECT_EQ(PlaylistFile::StripTags(text), QString::fromLatin1(c.out)) << c.in;
        EXPECT_EQ(text, QString::fromLatin1(c.out));
    }
}

TEST(PlaylistFileTest, SavedListsReadBackExactlyAndNoNameLeavesTheProgramFolder)
{
    TempProgramFolder folder;
    const QStringList latin { QStringLiteral("/music/Caf\u00e9 del Mar.mp3"),
        QStringLiteral("/music/b.wav") };
    const QStringList wide { QStringLiteral("/music/\u65e5\u672c.mp3"), QStringLiteral("/music/b.wav") };

    QString error;
    // The tags are removed before the name is checked; otherwise the slash in the closing tag
    // would get the name refused.
    ASSERT_TRUE(PlaylistFile::SavePL(QStringLiteral("<b>Morning</b>"), latin, &error)) << error.toStdString();
    // Text that fits Windows-1252 is written in it: the accented e is the single byte e9, and
    // every path ends in CR LF.
    EXPECT_EQ(folder.read(QStringLiteral("Morning.svp")),
        QByteArray("/music/Caf\xe9 del Mar.mp3\r\n/music/b.wav\r\n"));
    EXPECT_EQ(PlaylistFile::read(folder.file(QStringLiteral("Morning.svp"))), latin);

    // These letters have no place in Windows-1252, so only the round trip is checked, not the
    // bytes.
    ASSERT_TRUE(PlaylistFile::SavePL(QStringLiteral("Wide"), wide, &error));
    EXPECT_EQ(PlaylistFile::read(folder.file(QStringLiteral("Wide.svp"))), wide);
    // A first path whose cp1252 bytes look like the UTF-8 mark.
    const QStringList lookalike { QStringLiteral("\u00ef\u00bb\u00bf/music/a.mp3") };
    // If the reader took those three bytes for a mark, the path would come back without its first
    // three characters.
    ASSERT_TRUE(PlaylistFile::SavePL(QStringLiteral("Odd"), lookalike, &error));
    EXPECT_EQ(PlaylistFile::read(folder.file(QStringLiteral("Odd.svp"))), lookalike);

    for (const QString& bad :
        { QStringLiteral("../escape"), QStringLiteral("a/b"), QStringLiteral(".."), QString() }) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(PlaylistFile::SavePL(bad, latin, &error));
        EXPECT_EQ(error, PlaylistFile::kInvalidName);
        EXPECT_TRUE(PlaylistFile::pathFor(bad).isEmpty());
    }
    // "../escape" would have landed one level above the program folder, so that is where to look
    // for a stray file.
    QDir parent(folder.path());
    parent.cdUp();
    EXPECT_FALSE(parent.exists(QStringLiteral("escape.svp")));
    EXPECT_EQ(QDir(folder.path()).entryList({ QStringLiteral("*.svp") }, QDir::Files),
        (QStringList {
            QStringLiteral("Morning.svp"), QStringLiteral("Odd.svp"), QStringLiteral("Wide.svp") }));
}

TEST(PlaylistFileTest, ReaderTakesAnyLineEndingAndSkipsBlankLines)
{
    // A lone CR ends a line just as LF and CR LF do, and a line of blanks counts as empty.
    EXPECT_EQ(PlaylistFile::parse("a\r\nb\n\r\n  \rc"),
        (QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }));
    EXPECT_TRUE(PlaylistFile::parse(QByteArray()).isEmpty());
    EXPECT_EQ(PlaylistFile::parse(QByteArray(100000, '\n') + "x").size(), 1);
    // Five entries more than the limit: the surplus is dropped and the rest is kept.
    EXPECT_EQ(PlaylistFile::parse(QByteArray("x\n").repeated(PlaylistFile::kMaxEntries + 5)).size(),
        PlaylistFile::kMaxEntries);
}

} // namespace
