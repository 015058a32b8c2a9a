/*
 * Follows an address from the newspaper list to the browser: which addresses are let through,
 * which program is chosen, and how the morning sequence is spaced and stopped. NewsOpener reads
 * the browser and the newspapers from the shared AppState, while messages, waiting and program
 * starts go through objects passed in, so the tests can record them and run the clock virtually.
 * The fixture points PATH and the desktop's configuration folders at a temporary directory that
 * holds a small recording script. One test really starts that script; the others look at what the
 * recording starter was asked to run.
 */
#include "core/app_state.h"
#include "news/page_opener.h"
#include "news_fakes.h"
#include "support/recording_opener.h"
#include "support/temp_program_folder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Points an environment variable elsewhere for the life of the object.
class ScopedEnv {
public:
    // The old state is read before the constructor body overwrites it. Whether the variable was
    // set is kept separately, because qgetenv returns an empty array both for an unset variable
    // and for an empty one.
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    // An unset variable must become unset again, not empty, since programs may treat the two
    // differently.
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name has to outlive the object; the string literals used
    // below do.
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// A failed ASSERT here leaves only this helper, not the test that called it. The owner's execute
// permission is what lets the file be found and started as a program.
void writeScript(const QString& path, const QByteArray& body)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + body);
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

class NewsOpening : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tools.isValid());
        // The environment already names these folders, because the members below are built before
        // SetUp runs; this call and the next two make them exist.
        QDir().mkpath(tools.path() + QStringLiteral("/bin"));
        QDir().mkpath(tools.path() + QStringLiteral("/config"));
        QDir().mkpath(tools.path() + QStringLiteral("/data/applications"));
        // The recording stand-in browser: one line per start, "<argument count>|<first argument>".
        record = tools.path() + QStringLiteral("/opened.txt");
        // Appending keeps one line for each start. The argument count would show an address that
        // had been split on its way to the program.
        writeScript(tools.path() + QStringLiteral("/bin/standin-browser"),
            "printf '%s|%s\\n' \"$#\" \"$1\" >> '" + record.toUtf8() + "'\n");
        state.record.AMakeVisible = 0;
    }

    // Registers the recording script as the desktop's handler for http links: the list names the
    // desktop entry, and the entry names the program, which is then found through PATH. Calling it
    // again restores an entry that a test has rewritten.
    void makeDesktopDefault()
    {
        QFile list(tools.path() + QStringLiteral("/config/mimeapps.list"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("[Default Applications]\nx-scheme-handler/http=standin.desktop;\n");
        list.close();
        QFile entry(tools.path() + QStringLiteral("/data/applications/standin.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Stand-in\nExec=standin-browser %u\n");
    }

    // The file does not exist until the script has run once, so failing to open it means no
    // starts. Skipping empty parts drops the piece after the last newline.
    QStringList recorded() const
    {
        QFile f(record);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // With no names and no folders to search, detection can find only the desktop's default or end
    // at the fallback.
    BrowserSearch noSearch() const { return BrowserSearch { {}, {} }; }

    TempProgramFolder folder;
    AppState& state = AppState::instance();
    // Declared before the three environment members, whose initialisers need its path. Destruction
    // runs the other way, so the environment is restored before the directory is removed.
    QTemporaryDir tools;
    QString record;
    RecordingNewsPort port;
    VirtualWaiter waiter;
    RecordingStarter starter;
    ScopedEnv configDirs { "XDG_CONFIG_DIRS", (tools.path() + QStringLiteral("/config")).toUtf8() };
    ScopedEnv dataDirs { "XDG_DATA_DIRS", (tools.path() + QStringLiteral("/data")).toUtf8() };
    // The script's folder comes first, so its bare name is looked up there before the system
    // folders.
    ScopedEnv path { "PATH", (tools.path() + QStringLiteral("/bin:/usr/bin:/bin")).toUtf8() };
};

}

TEST_F(NewsOpening, OnlyWebMailAndOwnPagesAreOpened)
{
    folder.write(QStringLiteral("frameset.htm"), "x");
    const QString own = folder.file(QStringLiteral("frameset.htm"));
    struct Case {
        QString address;
        bool opened;
    };
    // Web addresses need a host and a prefix in any case; "news.example" is not completed here as
    // it is when a page is fetched. Local files pass only inside the program folder, and the path
    // that starts there but climbs out with ".." is refused.
    const Case cases[] = {
        { QStringLiteral("http://news.example/"), true },
        { QStringLiteral("HTTPS://news.example/a?b=1"), true },
        { QStringLiteral("mailto:desk@news.example"), true },
        { own, true },
        { QStringLiteral("file://") + own, true },
        { folder.path() + QStringLiteral("/../../../etc/passwd"), false },
        { QStringLiteral("/etc/passwd"), false },
        { QStringLiteral("file:///etc/passwd"), false },
        { QStringLiteral("javascript:alert(1)"), false },
        { QStringLiteral("ftp://files.example/"), false },
        { QStringLiteral("news.example"), false },
        { QStringLiteral("-new-window http://x.example/"), false },
        { QStringLiteral("http:///nohost"), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        EXPECT_EQ(!checkedAddress(c.address).isEmpty(), c.opened);

        // Not passed to the opener: while it lives it catches addresses handed to the desktop. A
        // new one for each row starts with an empty list.
        RecordingOpener shell;
        // First the desktop route, then further down a named program; the same addresses must pass
        // or fail on both.
        state.settings.Browser = kDefaultBrowser;
        port.messages.clear();
        NewsOpener opener(state, port, waiter, starter, noSearch());
        EXPECT_EQ(opener.MontrerPage(c.address, 1), c.opened);
        EXPECT_EQ(shell.urls.size(), c.opened ? 1 : 0);
        EXPECT_EQ(port.messages.size(), c.opened ? 0 : 1);

        starter.starts.clear();
        state.settings.Browser = tools.path() + QStringLiteral("/bin/standin-browser");
        EXPECT_EQ(opener.MontrerPage(c.address, 1), c.opened);
        EXPECT_EQ(starter.starts.size(), c.opened ? 1 : 0);
    }
}

TEST_F(NewsOpening, ABrowserProgramGetsTheAddressAsOneArgument)
{
    const QString browser = tools.path() + QStringLiteral("/bin/standin-browser");
    // The trailing blank must be trimmed, or the path would name no existing program.
    state.settings.Browser = browser + QStringLiteral(" ");
    NewsOpener opener(state, port, waiter, starter, noSearch());
    EXPECT_FALSE(opener.MontrerPage(QStringLiteral(" http://news.example/"), 1)); // starts with a blank
    // The trailing blank is dropped, and the shell characters arrive unchanged as part of one
    // argument because no shell reads them.
    EXPECT_TRUE(opener.MontrerPage(QStringLiteral("http://news.example/a?b=1&c=$(rm);x "), 0));
    EXPECT_FALSE(opener.MontrerPage(QStringLiteral("ab"), 1));
    EXPECT_TRUE(opener.MontrerPage(QStringLiteral("http://news.example/"), 1));
    // Four calls, two starts: the leading blank and the too-short "ab" are refused.
    ASSERT_EQ(starter.starts.size(), 2);
    EXPECT_EQ(starter.starts[0].first, browser);
    EXPECT_EQ(
        starter.starts[0].second, QStringList { QStringLiteral("http://news.example/a?b=1&c=$(rm);x") });
    // Style 0 reaches the starter as 3, while 1 stays 1.
    EXPECT_EQ(starter.styles, (QList<int> { 3, 1 }));
}

TEST_F(NewsOpening, BrowserDetection)
{
    // Neither a desktop default nor a search list is available, so the fallback is chosen.
    NewsOpener bare(state, port, waiter, starter, noSearch());
    bare.DetectBrowser();
    EXPECT_EQ(state.settings.Browser, kDefaultBrowser);

    // Browser order wins over folder order.
    const QString a = tools.path() + QStringLiteral("/a");
    // The first folder searched holds only "second" and the other only "first". Going folder by
    // folder would pick a/second; the expected b/first shows that names are tried in order across
    // the folders.
    const QString b = tools.path() + QStringLiteral("/b");
    QDir().mkpath(a);
    QDir().mkpath(b);
    writeScript(a + QStringLiteral("/second"), "exit 0\n");
    writeScript(b + QStringLiteral("/first"), "exit 0\n");
    NewsOpener searching(state, port, waiter, starter,
        BrowserSearch { { QStringLiteral("first"), QStringLiteral("second") }, { a, b } });
    searching.DetectBrowser();
    EXPECT_EQ(state.settings.Browser, b + QStringLiteral("/first"));

    // The desktop's default web browser comes first.
    makeDesktopDefault();
    searching.DetectBrowser();
    EXPECT_EQ(state.settings.Browser, tools.path() + QStringLiteral("/bin/standin-browser"));

    // A default whose command is more than a program and its address goes to the desktop's opener.
    struct ExecCase {
        QByteArray exec;
        QString browser;
    };
    const QString standin = tools.path() + QStringLiteral("/bin/standin-browser");
    // A quoted path and a bare name both lead to the script. Extra words, as in the env and
    // flatpak lines, or a program that cannot be found give the fallback, although the search list
    // could still find b/first.
    const ExecCase execs[] = {
        { "\"" + standin.toUtf8() + "\" %U", standin },
        { "standin-browser", standin },
        { "env GDK_BACKEND=x11 standin-browser %u", kDefaultBrowser },
        { "/usr/bin/flatpak run org.example.Browser @@u %u @@", kDefaultBrowser },
        { "missing-browser %u", kDefaultBrowser },
    };
    for (const ExecCase& c : execs) {
        SCOPED_TRACE(c.exec.toStdString());
        QFile entry(tools.path() + QStringLiteral("/data/applications/standin.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly | QIODevice::Truncate));
        entry.write("[Desktop Entry]\nType=Application\nExec=" + c.exec + "\n");
        entry.close();
        searching.DetectBrowser();
        EXPECT_EQ(state.settings.Browser, c.browser);
    }
    // The last row left an entry with a missing program, so the working one is put back for the
    // final step.
    makeDesktopDefault();

    // "default" in small letters is a program path that is not found: detection runs.
    state.settings.Browser = QStringLiteral("default");
    EXPECT_TRUE(searching.MontrerPage(QStringLiteral("http://news.example/"), 1));
    EXPECT_EQ(starter.starts.last().first, tools.path() + QStringLiteral("/bin/standin-browser"));
}

TEST_F(NewsOpening, MorningNewspapersOpenInTheStandInBrowserThreeSecondsApart)
{
    makeDesktopDefault();
    state.settings.Browser = QStringLiteral("/usr/local/bin/solvane"); // our own program: detect again
    state.settings.FirstTimer = 7;
    state.Adresses = { QStringLiteral("Morning Post @ http://127.0.0.1:1/post"),
        QStringLiteral("Daily @ http://127.0.0.1:1/daily?a=1&b=2") };
    // Real processes this time, so the script itself reports what it received.
    QProcessStarter processes;
    QList<qint64> openedAt;
    NewsOpener opener(state, port, waiter, processes, noSearch());
    waiter.onSlice = [&](qint64) {};
    const qint64 start = waiter.now;
    opener.AfficherNews();
    EXPECT_EQ(state.settings.Browser, tools.path() + QStringLiteral("/bin/standin-browser"));
    // Raised once for the whole sequence, not once for each of the two newspapers.
    EXPECT_EQ(state.settings.FirstTimer, 8);
    // Virtual milliseconds: two newspapers with a wait of three seconds after each come to just
    // over 6000, so the test does not really wait.
    EXPECT_GT(waiter.now - start, 6000);

    QDeadlineTimer deadline(30000);
    // The scripts run in their own time, so their output is polled against a real deadline.
    while (recorded().size() < 2 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QStringList lines = recorded();
    // Two independent processes may write in either order; sorting makes the comparison stable.
    lines.sort();
    EXPECT_EQ(lines,
        (QStringList { QStringLiteral("1|http://127.0.0.1:1/daily?a=1&b=2"),
            QStringLiteral("1|http://127.0.0.1:1/post") }));
    EXPECT_TRUE(port.messages.isEmpty());
}

TEST_F(NewsOpening, AStopEndsTheSequenceAndAFailedOpenIsTold)
{
    state.settings.Browser = tools.path() + QStringLiteral("/bin/standin-browser");
    for (int i = 1; i <= 5; ++i)
        state.Adresses.append(QStringLiteral("Paper %1 @ http://news.example/%1").arg(i));
    const qint64 start = waiter.now;
    // The second wait runs from about 3000 to 6000 ms, so a stop after 4500 falls inside it and
    // the third newspaper is never opened.
    waiter.onSlice = [&](qint64 now) {
        if (now - start > 4500) // in the wait after the second newspaper
            state.AlarmStopped = true;
    };
    // A failed start does not end the sequence: both newspapers are tried and each gets its own
    // message.
    starter.result = false;
    NewsOpener opener(state, port, waiter, starter, noSearch());
    opener.AfficherNews();
    EXPECT_EQ(starter.starts.size(), 2);
    ASSERT_EQ(port.messages.size(), 2);
    EXPECT_TRUE(port.messages[0].first.contains(QStringLiteral("Paper 1")));
    EXPECT_EQ(port.messages[0].second, QStringLiteral("alert"));

    // Stopped already: nothing opens, the counter stays; at 10000 it stays too.
    starter.starts.clear();
    state.settings.FirstTimer = 10000;
    opener.AfficherNews();
    EXPECT_TRUE(starter.starts.isEmpty());
    state.AlarmStopped = false;
    state.Adresses.clear();
    // No longer stopped, but with no newspapers to open. The check that follows covers this call
    // and the stopped one before it.
    opener.AfficherNews();
    EXPECT_EQ(state.settings.FirstTimer, 10000);
}

TEST_F(NewsOpening, ChangeBrowser)
{
    state.settings.Browser = QStringLiteral("/usr/bin/old");
    NewsOpener opener(state, port, waiter, starter, noSearch());
    // The word "cancel" counts as backing out, so the setting stays.
    EXPECT_FALSE(opener.ChangeBrowser(QStringLiteral("cancel")));
    EXPECT_EQ(state.settings.Browser, QStringLiteral("/usr/bin/old"));
    folder.write(QStringLiteral("notes.txt"), "x");
    // The file exists but is plain text, not a program. The message count afterwards covers both
    // refusals, so only one of them was told to the user.
    EXPECT_FALSE(opener.ChangeBrowser(folder.file(QStringLiteral("notes.txt"))));
    EXPECT_EQ(state.settings.Browser, QStringLiteral("/usr/bin/old"));
    EXPECT_EQ(port.messages.size(), 1);
    const QString browser = tools.path() + QStringLiteral("/bin/standin-browser");
    // Surrounding white space is trimmed before the path is checked, and the display name is the
    // last part of the path.
    EXPECT_TRUE(opener.ChangeBrowser(QStringLiteral("\t") + browser + QStringLiteral("\n")));
    EXPECT_EQ(state.settings.Browser, browser);
    EXPECT_EQ(state.settings.BrowserDisplayName, QStringLiteral("standin-browser"));
}

// The entry is split at the first separator, so a later one stays in the address: "a @ b @ c"
// gives "b @ c". Blanks around the address are trimmed, and an entry without a separator gives an
// empty string.
TEST(NewspaperEntries, GetURL)
{
    EXPECT_EQ(GetURL(QStringLiteral("Le Monde @ http://www.lemonde.fr/ ")),
        QStringLiteral("http://www.lemonde.fr/"));
    EXPECT_EQ(GetURL(QStringLiteral("no address")), QString());
    EXPECT_EQ(GetURL(QStringLiteral("a @ b @ c")), QStringLiteral("b @ c"));
}
