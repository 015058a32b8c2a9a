#include "core/app_state.h"
#include "core/program_folder.h"
#include "news/news_context.h"
#include "news/news_page_builder.h"
#include "news/page_fetcher.h"
#include "news/page_text.h"
#include "news_fakes.h"
#include "support/local_web_server.h"
#include "support/temp_program_folder.h"

#include <QFile>
#include <QNetworkProxy>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Ends a template. Text behind it isn't stored, and a download without it doesn't replace the
// stored copy.
const QByteArray kMarker = "<!-- ##SLVFINISHED## -->";
// Separates the items of both lists in the built page, so an item that contained one itself would
// put the lists out of step.
const QChar kPilcrow(0xB6);

QByteArray anchorHtml(const QByteArray& href, const QByteArray& title)
{
    return "<a href=\"" + href + "\">" + title + "</a>\n";
}

// Checks run on a folder, context, port and opener that are new for each test but shared by the
// calls within it, so a second run in one test would add to the recordings of the first.
class NewsPageBuilding : public ::testing::Test {
protected:
    void SetUp() override
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(server.listening());
        // Each template contains its own file name, so a mixed-up download shows, and ends in text
        // that must be cut off.
        for (const char* name : { "frameset.htm", "frameset2.htm", "aff.htm" })
            server.page(QStringLiteral("tpl/") + QLatin1String(name),
                QByteArray("<html>") + name + "</html>" + kMarker + "trailer");
        // The placeholders sit alone in their div elements, which lets list() find what replaced
        // them.
        server.page(QStringLiteral("tpl/blank.htm"),
            "<html><h1>[name]</h1><div id=\"a\">LISTELONGSLV</div><div id=\"n\">LISTENOMS</div></html>"
                + kMarker + "after");
        // Of the four links, one should reach a built page. "x" and "Short one" are too short for
        // a first visit. The mail link has a title of 30 characters, long enough, but its address
        // is filtered.
        server.page(QStringLiteral("one.htm"),
            anchorHtml("http://127.0.0.1/x", "x")
                + anchorHtml("/story1.htm", "The first story of the morning is long")
                + anchorHtml("story2.htm", "Short one")
                + anchorHtml("mailto:desk@news.example", "Write to us, the newsroom desk"));
        state.record.AMakeVisible = 0;
    }

    // The fetcher and builder exist only during the call, which returns when the whole run is
    // over, final wait included. An empty site selects the supplied templates.
    void run(const QStringList& papers, const QString& site)
    {
        state.Adresses = papers;
        PageFetcher fetcher(ctx, PageFetcher::Limits { 400, 1024 * 1024, 3 });
        NewsPageBuilder builder(state, ctx, fetcher, opener, port, waiter, folder.path(), site);
        builder.FetcherPages();
    }

    // Builds a line of the newspaper list: the name, " @ " and the address.
    QString paper(const char* name, const char* path) const
    {
        return QLatin1String(name) + QStringLiteral(" @ ") + server.url(QLatin1String(path));
    }

    // blank.htm is written anew for each newspaper, so after a run it shows the last one.
    QString built() const { return QString::fromUtf8(folder.read(QStringLiteral("blank.htm"))); }
    // Reads up to the next "<", so it finds the list only if the items contain no raw markup. The
    // separator also stands before the first item and after the last, so two items give four
    // parts, the outer ones empty. Without a match the list is empty.
    QStringList list(const char* id) const
    {
        const QRegularExpression re(QStringLiteral("<div id=\"%1\">([^<]*)</div>").arg(QLatin1String(id)));
        const QRegularExpressionMatch m = re.match(built());
        return m.hasMatch() ? m.captured(1).split(kPilcrow) : QStringList();
    }

    TempProgramFolder folder;
    // The instance is shared by the whole process, which is why run sets Adresses each time.
    AppState& state = AppState::instance();
    LocalWebServer server;
    NewsContext ctx;
    RecordingNewsPort port;
    VirtualWaiter waiter;
    RecordingPageOpener opener;
};

}

TEST_F(NewsPageBuilding, ThreeNewspapersThenTheFinalWaitThenTheAlarm)
{
    server.page(QStringLiteral("two.htm"), anchorHtml("a.htm", "Another story that is long enough"));
    server.page(QStringLiteral("three.htm"), anchorHtml("b.htm", "A third story that is long enough"));
    run({ paper("One", "one.htm"), paper("Two", "two.htm"), paper("Three", "three.htm") },
        server.url(QStringLiteral("tpl/")));

    for (const char* name : { "frameset.htm", "frameset2.htm", "aff.htm" }) {
        SCOPED_TRACE(name);
        // The stored file stops before the marker and ends in a line break; marker and trailer are
        // gone.
        EXPECT_EQ(folder.read(QLatin1String(name)), QByteArray("<html>") + name + "</html>\r\n");
    }
    // blankcopy.htm keeps the template with its placeholders unfilled. Each newspaper's page is
    // made from it, so filling it in place would leave nothing for the next one.
    EXPECT_TRUE(folder.read(QStringLiteral("blankcopy.htm")).startsWith("<html><h1>[name]</h1>"));
    const QString frameset = folder.file(QStringLiteral("frameset.htm"));
    // What is opened is the frameset and not the built page, once for each newspaper.
    EXPECT_EQ(opener.pages, (QStringList { frameset, frameset, frameset }));
    EXPECT_EQ(opener.styles, (QList<int> { 1, 1, 1 }));

    ASSERT_FALSE(port.notices.isEmpty());
    // The seconds match three for each newspaper after the first: 3 x (3 - 1) = 6. The notice is
    // shown again as they run down and hidden at 0, and then the alarm rings once.
    EXPECT_EQ(port.notices.first(), QStringLiteral("Allowing 6 seconds for pages to load"));
    EXPECT_EQ(port.notices.last(), QStringLiteral("Allowing 0 seconds for pages to load"));
    EXPECT_FALSE(port.noticeVisible);
    EXPECT_EQ(port.alarms, 1);

    // The page of the newspaper handled last: Home first, then its new stories.
    EXPECT_TRUE(built().contains(QStringLiteral("<h1>Three</h1>")));
    EXPECT_FALSE(built().contains(QStringLiteral("after")));
    EXPECT_EQ(list("a"),
        (QStringList { QString(), server.url(QStringLiteral("three.htm")),
            server.url(QStringLiteral("b.htm")), QString() }));
    EXPECT_EQ(list("n"),
        (QStringList { QString(), QStringLiteral("Home"), QStringLiteral("A third story that is long enough"),
            QString() }));
}

TEST_F(NewsPageBuilding, FramesOfTheSameSiteGatherOnOnePage)
{
    // The second server has the same host and differs only in its port, and that is enough to make
    // it another site. Its frame must not even be requested, which is checked through its empty
    // request list.
    LocalWebServer elsewhere;
    elsewhere.page(
        QStringLiteral("ads.htm"), anchorHtml("http://127.0.0.1/ad", "An advertisement that is very long"));
    server.page(QStringLiteral("frames.htm"),
        "<FRAMESET cols=\"50%,*\"><frame src=\"left.htm\"></frame><frame src=right.htm></frame><frame src=\""
            + elsewhere.url(QStringLiteral("ads.htm")).toUtf8() + "\"></frame></FRAMESET>");
    server.page(QStringLiteral("left.htm"), anchorHtml("l.htm", "The left frame has a long story"));
    server.page(QStringLiteral("right.htm"), anchorHtml("r.htm", "The right frame has a long story"));
    run({ paper("Frames", "frames.htm") }, server.url(QStringLiteral("tpl/")));

    EXPECT_EQ(list("n"),
        (QStringList { QString(), QStringLiteral("Home"), QStringLiteral("The left frame has a long story"),
            QStringLiteral("The right frame has a long story"), QString() }));
    EXPECT_TRUE(elsewhere.requests.isEmpty());
    // One newspaper gives 3 x (1 - 1) = 0 seconds, so a single notice appears.
    EXPECT_EQ(port.notices, QStringList { QStringLiteral("Allowing 0 seconds for pages to load") });
}

// A page that replaces the top window would push the frameset away, so it isn't offered as Home.
// The item is missing from both lists, which keeps them paired, and its stories still appear.
TEST_F(NewsPageBuilding, AFrameBreakingPageHasNoHomeItem)
{
    server.page(QStringLiteral("bust.htm"),
        "<script>if (window != top) top.location.href = location;</script>"
            + anchorHtml("s.htm", "A story on a page that breaks out"));
    run({ paper("Bust", "bust.htm") }, server.url(QStringLiteral("tpl/")));
    EXPECT_EQ(list("a"), (QStringList { QString(), server.url(QStringLiteral("s.htm")), QString() }));
    EXPECT_EQ(list("n"),
        (QStringList { QString(), QStringLiteral("A story on a page that breaks out"), QString() }));
}

// The titles try markup, markup written as entities, and the separator itself. Decoded entities
// must be escaped again, or "&lt;script&gt;" would become a real tag. A pilcrow left in a title
// would add a part to the names that has no address. The newspaper's name goes through the same
// escaping.
TEST_F(NewsPageBuilding, PageTextIsEscapedAndTheListsStayPaired)
{
    server.page(QStringLiteral("evil.htm"),
        anchorHtml("e1.htm", "<b>Bold</b> &lt;script&gt;alert(1)&lt;/script&gt; long headline text")
            + anchorHtml("e2.htm\"onmouseover=\"x", "A title with a \xC2\xB6 pilcrow inside of it")
            + anchorHtml("e3.htm", "Unclosed <script>alert(2) is also a long title</a>"));
    run({ paper("Evil <i>paper</i>", "evil.htm") }, server.url(QStringLiteral("tpl/")));
    const QString page = built();
    EXPECT_FALSE(page.contains(QStringLiteral("<script")));
    EXPECT_FALSE(page.contains(QStringLiteral("<i>")));
    EXPECT_TRUE(page.contains(QStringLiteral("Evil &lt;i&gt;paper&lt;/i&gt;")));
    EXPECT_EQ(list("a").size(), list("n").size());
    // Four parts mean the two empty ends, Home and at least one story. Without this check, two
    // empty lists would also count as paired.
    EXPECT_GE(list("a").size(), 4);
}

// Covers two ways to fail: a page without the marker and a page that never answers, where the
// fetcher has to give up by itself. In both cases the file from an earlier run must stay as it
// was.
TEST_F(NewsPageBuilding, FailedTemplatesKeepTheStoredCopies)
{
    folder.write(QStringLiteral("frameset.htm"), "stored frameset\r\n");
    // The stored copy has no marker, because storing cuts it off, and it must still be accepted as
    // a template.
    folder.write(QStringLiteral("blankcopy.htm"),
        "<p>STORED</p><div id=\"a\">LISTELONGSLV</div><div id=\"n\">LISTENOMS</div>\r\n");
    server.page(QStringLiteral("tpl/frameset.htm"), "<html>no marker</html>");
    server.set(QStringLiteral("tpl/blank.htm"), LocalWebServer::Page { 200, "x", "text/html", {}, 0, true });
    run({ paper("One", "one.htm") }, server.url(QStringLiteral("tpl/")));
    EXPECT_EQ(folder.read(QStringLiteral("frameset.htm")), QByteArray("stored frameset\r\n"));
    EXPECT_TRUE(built().startsWith(QStringLiteral("<p>STORED</p>")));
    EXPECT_EQ(list("n"),
        (QStringList { QString(), QStringLiteral("Home"),
            QStringLiteral("The first story of the morning is long"), QString() }));
}

// Each placeholder is filled independently: a missing LISTENOMS doesn't hold up the addresses, and
// [name] is replaced wherever it occurs, giving "OneOne".
TEST_F(NewsPageBuilding, ATemplateWithoutTheNameListStillGetsItsAddresses)
{
    server.page(QStringLiteral("tpl/blank.htm"), "<div id=\"a\">LISTELONGSLV</div>[name][name]" + kMarker);
    run({ paper("One", "one.htm") }, server.url(QStringLiteral("tpl/")));
    EXPECT_EQ(list("a"),
        (QStringList { QString(), server.url(QStringLiteral("one.htm")),
            server.url(QStringLiteral("story1.htm")), QString() }));
    EXPECT_TRUE(built().endsWith(QStringLiteral("OneOne\r\n")));
}

// No template is requested from the server, yet the newspaper itself is still fetched. The
// supplied file is cut at its marker just as a download is.
TEST_F(NewsPageBuilding, WithoutASiteTheSuppliedTemplateServes)
{
    run({ paper("One", "one.htm") }, QString());
    EXPECT_TRUE(server.requests.filter(QStringLiteral("tpl/")).isEmpty());
    const QString page = built();
    EXPECT_TRUE(page.contains(QStringLiteral("<h1>One</h1>")));
    EXPECT_TRUE(page.contains(server.url(QStringLiteral("story1.htm"))));
    EXPECT_FALSE(page.contains(QStringLiteral("LISTENOMS")));
    EXPECT_FALSE(page.contains(PageText::kEndMarker));
}

TEST_F(NewsPageBuilding, AStopEndsTheRunBeforeTheNextNewspaper)
{
    server.page(QStringLiteral("two.htm"), anchorHtml("a.htm", "Another story that is long enough"));
    server.page(QStringLiteral("three.htm"), anchorHtml("b.htm", "A third story that is long enough"));
    // The virtual clock doesn't start at zero, so the moment to stop is measured from here.
    const qint64 start = waiter.now;
    // Stopped in the wait after the second newspaper.
    waiter.onSlice = [&](qint64 now) {
        // Sets the flag from inside a wait, as an event handler would. The run must notice it
        // before it fetches three.htm, and must then skip the final wait and the alarm too.
        if (now - start > 4000)
            state.AlarmStopped = true;
    };
    run({ paper("One", "one.htm"), paper("Two", "two.htm"), paper("Three", "three.htm") },
        server.url(QStringLiteral("tpl/")));
    EXPECT_TRUE(server.requests.contains(QStringLiteral("two.htm")));
    EXPECT_FALSE(server.requests.contains(QStringLiteral("three.htm")));
    EXPECT_TRUE(port.notices.isEmpty());
    EXPECT_EQ(port.alarms, 0);
}

// With no newspapers the formula gives 3 x (0 - 1) = -3, and the minus sign takes the place of the
// blank after "Allowing". The run still ends normally: one notice and one alarm.
TEST_F(NewsPageBuilding, NoticeTextsAndTemplateSites)
{
    run({}, server.url(QStringLiteral("tpl/")));
    EXPECT_EQ(port.notices, QStringList { QStringLiteral("Allowing-3 seconds for pages to load") });
    EXPECT_EQ(port.alarms, 1);

    struct Case {
        const char* site;
        bool accepted;
    };
    // An https site is accepted, plain http is accepted for this machine's own address and refused
    // for a named host, and a file address or an empty text is refused.
    const Case cases[] = {
        { "https://templates.example/", true },
        { "http://127.0.0.1:8080/", true },
        { "http://templates.example/", false },
        { "file:///tmp/", false },
        { "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site);
        EXPECT_EQ(NewsPageBuilder::templateSiteAccepted(QString::fromUtf8(c.site)), c.accepted);
    }
}

// Checks the files that are used when no site is given. The text is cut at the marker, so the
// marker must come last and only once; an earlier one would lose the rest of the page.
TEST(SuppliedTemplates, EachEndsWithTheMarkerAndTheNewsPageHoldsItsPlaceholders)
{
    for (const QString& name : NewsPageBuilder::templateNames()) {
        SCOPED_TRACE(name.toStdString());
        QFile file(ProgramFolder::suppliedDataPath() + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Trimmed so that a line break at the end of the file doesn't count as text behind the
        // marker.
        const QString text = QString::fromUtf8(file.readAll()).trimmed();
        EXPECT_TRUE(text.endsWith(PageText::kEndMarker));
        EXPECT_EQ(text.count(PageText::kEndMarker), 1);
        // Only the news page is filled with lists, so the other templates aren't checked for
        // placeholders.
        if (name == QLatin1String("blank.htm")) {
            EXPECT_EQ(text.count(QStringLiteral("LISTELONGSLV")), 1);
            EXPECT_EQ(text.count(QStringLiteral("LISTENOMS")), 1);
        }
    }
}
