#include "sound_fixture.h"

#include "sound/file_player.h"
#include "sound/outside_player.h"
#include "sound/sound_slots.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

namespace {

// A temporary tree standing for "/" and a home folder, with fake install folders.
class PlayerTree : public ::testing::Test {
protected:
    QString root() const { return tree.filePath(QStringLiteral("root")); }
    QString home() const { return tree.filePath(QStringLiteral("home")); }
    // A file at path (relative to the tree), executable or not.
    QString install(const QString& path, bool executable = true)
    {
        const QString full = tree.filePath(path);
        QDir().mkpath(QFileInfo(full).path());
        QFile f(full);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\n");
        f.close();
        // The file stays readable either way; the missing execute bit alone has to rule it out.
        QFile::setPermissions(full,
            executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                       : QFile::ReadOwner | QFile::WriteOwner);
        return full;
    }
    // Without a PATH value only the built-in folders are searched, so the PATH of the machine
    // running the test has no influence.
    QStringList folders(const QString& pathEnv = {}) const
    {
        return playerSearchFolders(root(), home(), pathEnv);
    }
    QTemporaryDir tree;
};

TEST_F(PlayerTree, SearchFoldersComeInTheirOrderEachOnce)
{
    QDir().mkpath(root() + QStringLiteral("/opt/zz-player"));
    QDir().mkpath(root() + QStringLiteral("/opt/app-1.0"));
    // Holds an empty entry, a relative one and a colon at the end, all of which must vanish.
    // /usr/bin is also one of the built-in folders and must not come a second time.
    const QString pathEnv = root() + QStringLiteral("/usr/bin::relative/bin:")
        + tree.filePath(QStringLiteral("mine")) + QLatin1Char(':');
    // The PATH folders come first, then the built-in ones. The folders below /opt follow by name,
    // each with its bin before itself. Apart from those two, nothing here has been created:
    // missing folders are still part of the list.
    const QStringList expected {
        root() + QStringLiteral("/usr/bin"),
        tree.filePath(QStringLiteral("mine")),
        root() + QStringLiteral("/usr/local/bin"),
        root() + QStringLiteral("/snap/bin"),
        root() + QStringLiteral("/var/lib/flatpak/exports/bin"),
        home() + QStringLiteral("/.local/share/flatpak/exports/bin"),
        home() + QStringLiteral("/.local/bin"),
        root() + QStringLiteral("/opt/app-1.0/bin"),
        root() + QStringLiteral("/opt/app-1.0"),
        root() + QStringLiteral("/opt/zz-player/bin"),
        root() + QStringLiteral("/opt/zz-player"),
    };
    EXPECT_EQ(folders(pathEnv), expected);
}

TEST_F(PlayerTree, EachKindFindsTheFirstInstalledPlayer)
{
    struct Case {
        const char* what;
        QStringList installed; // relative to the tree
        QStringList notExecutable;
        const char* target;
        QString found; // relative to the tree; empty: none
    };
    // The folder order outweighs the name order. totem comes before mpv when both are in /usr/bin,
    // but an mpv in /usr/local/bin wins over a totem in /usr/bin because its folder is searched
    // earlier.
    const Case cases[] = {
        { "nothing installed", {}, {}, "wm", {} },
        { "vlc in /usr/bin", { QStringLiteral("root/usr/bin/vlc") }, {}, "wm",
            QStringLiteral("root/usr/bin/vlc") },
        { "local bin before usr bin",
            { QStringLiteral("root/usr/bin/totem"), QStringLiteral("root/usr/local/bin/mpv") }, {}, "wm",
            QStringLiteral("root/usr/local/bin/mpv") },
        { "names inside one folder in table order",
            { QStringLiteral("root/usr/bin/mpv"), QStringLiteral("root/usr/bin/totem") }, {}, "wm",
            QStringLiteral("root/usr/bin/totem") },
        { "flatpak export", { QStringLiteral("root/var/lib/flatpak/exports/bin/org.atheme.audacious") }, {},
            "winamp", QStringLiteral("root/var/lib/flatpak/exports/bin/org.atheme.audacious") },
        { "user's flatpak", { QStringLiteral("home/.local/share/flatpak/exports/bin/org.videolan.VLC") }, {},
            "realplayer", QStringLiteral("home/.local/share/flatpak/exports/bin/org.videolan.VLC") },
        { "snap", { QStringLiteral("root/snap/bin/vlc") }, {}, "realplayer",
            QStringLiteral("root/snap/bin/vlc") },
        { "~/.local/bin", { QStringLiteral("home/.local/bin/qmmp") }, {}, "winamp",
            QStringLiteral("home/.local/bin/qmmp") },
        { "/opt/<name>/bin", { QStringLiteral("root/opt/strawberry-1.0/bin/strawberry") }, {}, "winamp",
            QStringLiteral("root/opt/strawberry-1.0/bin/strawberry") },
        { "/opt/<name>", { QStringLiteral("root/opt/deadbeef/deadbeef") }, {}, "winamp",
            QStringLiteral("root/opt/deadbeef/deadbeef") },
        { "not executable is passed over", { QStringLiteral("root/usr/bin/vlc") },
            { QStringLiteral("root/usr/local/bin/vlc") }, "wm", QStringLiteral("root/usr/bin/vlc") },
        { "a folder named like a player", {}, {}, "wm", {} },
        { "a music player is not a media player", { QStringLiteral("root/usr/bin/audacious") }, {}, "wm",
            {} },
        { "unknown target", { QStringLiteral("root/usr/bin/vlc") }, {}, "quicktime", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both trees are wiped, since a player left by an earlier case could be found in place of
        // the expected one.
        QDir(root()).removeRecursively();
        QDir(home()).removeRecursively();
        QDir().mkpath(root() + QStringLiteral("/usr/bin/celluloid")); // a folder, never taken for the program
        for (const QString& p : c.installed)
            install(p);
        // The case that uses this puts its file in /usr/local/bin, which is searched before
        // /usr/bin, so the search has to go past it to reach the real player.
        for (const QString& p : c.notExecutable)
            install(p, false);
        const QString found = DetectPlayer(QString::fromLatin1(c.target), folders());
        // filePath of an empty name would give the tree itself, so "none" is compared with an
        // empty string instead.
        EXPECT_EQ(found, c.found.isEmpty() ? QString() : tree.filePath(c.found));
    }
}

TEST_F(PlayerTree, UnreadableAndMissingFoldersDoNotEndTheSearch)
{
    // Placed in a folder that comes late in the order, so the search must get past the unreadable
    // and the missing ones first.
    install(QStringLiteral("home/.local/bin/vlc"));
    QDir().mkpath(root() + QStringLiteral("/usr/bin"));
    QFile::setPermissions(root() + QStringLiteral("/usr/bin"), QFile::Permissions());
    // snap/bin and the flatpak exports do not exist at all.
    EXPECT_EQ(
        DetectPlayer(QStringLiteral("realplayer"), folders()), home() + QStringLiteral("/.local/bin/vlc"));
    // Access is given back so that the cleanup of the temporary tree can look into the folder.
    QFile::setPermissions(
        root() + QStringLiteral("/usr/bin"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The user's player program as a real second process that plays until the test lets it end.
class OutsideReplayTest : public SoundFixture {
protected:
    OutsideReplayTest()
    {
        starts = folder.file(QStringLiteral("starts.txt"));
        release = folder.file(QStringLiteral("release"));
        program = folder.file(QStringLiteral("player.sh"));
        // Both paths go into one arg call, which fills the two markers in a single pass, so a
        // percent sign in a path is not taken for a marker.
        folder.write(QStringLiteral("player.sh"),
            QStringLiteral(
                "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\nwhile [ ! -e '%2' ]; do sleep 0.05; done\n")
                .arg(starts, release)
                .toUtf8());
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        st().record.externalPlayOn = 1;
        st().record.externalProgram = program;
        // The outside player is shared by all tests, so each one begins by resetting it.
        outsidePlayer().reset();
    }
    // Lets the script end and waits for it. The program folder goes away after this, and a script
    // still in its loop would then wait for a file that can no longer appear.
    ~OutsideReplayTest() override
    {
        folder.write(QStringLiteral("release"), "");
        waitFor([] { return !outsidePlayer().running(); });
    }
    // The script writes one line for each start. Until the first one the file does not exist,
    // which counts as 0.
    int startsSeen() const
    {
        QFile f(starts);
        return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : 0;
    }
    // Looks up to 1000 times, 10 ms apart, so it gives up after about ten seconds. The sleep runs
    // no Qt events, so the condition must be able to see the change by itself.
    static bool waitFor(const std::function<bool()>& pred)
    {
        for (int i = 0; i < 1000 && !pred(); ++i)
            QThread::msleep(10);
        return pred();
    }
    QString starts, release, program;
};

TEST_F(OutsideReplayTest, AReplayWhileThePlayerStillPlaysStartsNoSecondOne)
{
    const QString song = folder.file(QStringLiteral("SND-Smooth - Airport.mp3"));
    JouerMP3(song);
    // The script runs in its own process and writes a moment after it is launched, so its line has
    // to be waited for.
    ASSERT_TRUE(waitFor([&] { return startsSeen() == 1; }));
    EXPECT_TRUE(outsidePlayer().running());

    // The replays the countdown brings while the player is still open.
    for (int i = 0; i < 3; ++i)
        JouerMP3(song);
    // The countdown stands at 7 although these calls started nothing, so replays keep coming.
    EXPECT_EQ(st().ReplayCountdown, 7);
    EXPECT_TRUE(outsidePlayer().running());

    folder.write(QStringLiteral("release"), "");
    ASSERT_TRUE(waitFor([] { return !outsidePlayer().running(); })) << "the player did not end";
    // Counted after the player has ended and before the next start, so the three replays above
    // added no line.
    EXPECT_EQ(startsSeen(), 1);
    // With this file still there, the next script would end at once instead of playing on.
    QFile::remove(release);

    JouerMP3(song); // the player has ended: the replay starts it again
    EXPECT_TRUE(waitFor([&] { return startsSeen() == 2; }));
    EXPECT_TRUE(player.started.isEmpty());
    EXPECT_TRUE(alerts().isEmpty());
}

TEST_F(OutsideReplayTest, AnotherFileReplacesWhatThePlayerStillPlaysAtOnce)
{
    // The firing plays the silent sound first, then the alarm; a stop plays the silent sound.
    const QString song = folder.file(QStringLiteral("SND-Smooth - Airport.mp3"));
    // The paths in the order they were started. The empty piece after the last line break is
    // skipped, so last() is a real path.
    const auto started = [&] {
        QFile f(starts);
        return f.open(QIODevice::ReadOnly)
            ? QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
            : QStringList();
    };
    JouerUnSilence();
    ASSERT_TRUE(waitFor([&] { return startsSeen() == 1; }));
    // The release file was never written, so the first script is still playing: this start can
    // only come from replacing it.
    JouerMP3(song);
    ASSERT_TRUE(waitFor([&] { return startsSeen() == 2; })) << "the alarm did not reach the player";
    EXPECT_EQ(started(), (QStringList { silenceSoundPath(), song }));
    EXPECT_TRUE(outsidePlayer().running());
    EXPECT_EQ(st().ReplayCountdown, 7);

    JouerMP3(song); // a replay of the same file while it plays starts nothing
    JouerUnSilence();
    // Three starts and not four: silence, song, silence. The repeated song in between left no
    // line.
    ASSERT_TRUE(waitFor([&] { return startsSeen() == 3; }));
    EXPECT_EQ(started().last(), silenceSoundPath());
    EXPECT_TRUE(player.started.isEmpty()) << "the built-in player played";
    EXPECT_TRUE(alerts().isEmpty());
}

} // namespace
