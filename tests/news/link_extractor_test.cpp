/*
 * Runs Extraire on small pieces of HTML and compares the lists and flags it leaves in a
 * NewsContext with expected values. The page goes in through PageBuffer and its own address
 * through editaddress, which relative links are joined to. Titled and untitled links come back as
 * text entries in Liste2, while frame addresses go to Frames. The last tests leave the context
 * aside and check the helpers that split addresses, read entries and lower-case text.
 */
#include "news/link_extractor.h"
#include "news/news_context.h"

#include <gtest/gtest.h>

namespace {

// Starts from an empty context on each call, so a link found in one case can't count as a
// duplicate in the next. The default base has a folder and a file name, which makes joining to the
// host and joining to the folder give different results. When out is given, the whole context is
// copied over it, replacing whatever the caller had in it.
QStringList extract(const QString& page,
    const QString& base = QStringLiteral("http://news.example/world/today.htm"), NewsContext* out = nullptr)
{
    NewsContext ctx;
    ctx.PageBuffer = page;
    ctx.editaddress = base;
    Extraire(ctx);
    if (out)
        *out = ctx;
    return ctx.Liste2;
}

// Spells out the stored form of a titled link: the title, five blanks, the marker "NO TITLE: " and
// the address. An untitled link starts at the marker without the blanks, so those expectations are
// written by hand and not built with an empty title here.
QString entry(const QString& title, const QString& address)
{
    return title + QStringLiteral("     NO TITLE: ") + address;
}

}

// Each page holds a single link, so a wrong entry points to one way of writing it. Against the
// default base, "/sport/a.htm" replaces all of "world/today.htm", while "b.htm" replaces only
// "today.htm".
TEST(LinkExtraction, AddressEndsAtTheFirstEndCharacterAndIsMadeFull)
{
    struct Case {
        const char* page;
        QStringList links;
    };
    const Case cases[] = {
        { "<a href=\"http://other.example/story.htm\">Big headline</a>",
            { entry(QStringLiteral("Big headline"), QStringLiteral("http://other.example/story.htm")) } },
        // Joined to scheme and host.
        { "<a href=\"/sport/a.htm\">Sport</a>",
            { entry(QStringLiteral("Sport"), QStringLiteral("http://news.example/sport/a.htm")) } },
        // Joined to the page's address up to its last "/"; the short quoted value ends at ">".
        { "<a href=\"b.htm\">B</a>",
            { entry(QStringLiteral("B"), QStringLiteral("http://news.example/world/b.htm")) } },
        // Unquoted: ends at the blank or ">", whichever comes first.
        { "<a href=c.htm class=x>C story</a>",
            { entry(QStringLiteral("C story"), QStringLiteral("http://news.example/world/c.htm")) } },
        { "<a href=d.htm>D story</a>",
            { entry(QStringLiteral("D story"), QStringLiteral("http://news.example/world/d.htm")) } },
        // In apostrophes: the whole value.
        { "<a href='e.htm'>E story</a>",
            { entry(QStringLiteral("E story"), QStringLiteral("http://news.example/world/e.htm")) } },
        // Image link: no title.
        { "<a href=\"http://news.example/p.htm\"><img src=x.gif></a>",
            { QStringLiteral("NO TITLE: http://news.example/p.htm") } },
        // A title beginning with a line break counts as none.
        { "<a href=\"http://news.example/q.htm\">\r\nLate</a>",
            { QStringLiteral("NO TITLE: http://news.example/q.htm") } },
        { "<A HREF=\"http://news.example/caps.htm\">Caps</A>",
            { entry(QStringLiteral("Caps"), QStringLiteral("http://news.example/caps.htm")) } },
    };
    for (const Case& c : cases) {
        // The cases share one expectation, so the page text is added to a failure to tell which of
        // them broke.
        SCOPED_TRACE(c.page);
        EXPECT_EQ(extract(QString::fromUtf8(c.page)), c.links);
    }
}

// Eleven links go in and two come out, in the order of their first appearance. The second link to
// first.htm has another title, "Again", and is still dropped, so duplicates are judged by address.
// The second pic.gif shows that the two copies needn't be neighbours. A link with a query and one
// with https are left out as well, while a picture address stays.
TEST(LinkExtraction, FiltersMailJavascriptAnchorsProgramsOtherSchemesAndDuplicates)
{
    const QString page = QStringLiteral("<a href=\"mailto:desk@news.example\">Write</a>"
                                        "<a href=\"javascript:void(0)\">Menu</a>"
                                        "<a href=\"#top\">Top</a>"
                                        "<a href=\"http://news.example/setup.exe\">Get it</a>"
                                        "<a href=\"http://news.example/q?a=1&amp;b=2\">Query</a>"
                                        "<a href=\"https://secure.example/x\">Secure</a>"
                                        "<a href=\"ftp://files.example/x\">Files</a>"
                                        "<a href=\"http://news.example/pic.gif\">Picture</a>"
                                        "<a href=\"http://news.example/first.htm\">First</a>"
                                        "<a href=\"http://news.example/first.htm\">Again</a>"
                                        "<a href=\"http://news.example/pic.gif\">Picture again</a>");
    const QStringList expected
        = { entry(QStringLiteral("Picture"), QStringLiteral("http://news.example/pic.gif")),
              entry(QStringLiteral("First"), QStringLiteral("http://news.example/first.htm")) };
    EXPECT_EQ(extract(page), expected);
}

TEST(LinkExtraction, DuplicatesCountAgainstLinksAlreadyListed)
{
    NewsContext ctx;
    ctx.Liste2 = { QStringLiteral("NO TITLE: http://news.example/a.htm") };
    ctx.PageBuffer = QStringLiteral(
        "<a href=\"http://news.example/a.htm\">A</a><a href=\"http://news.example/b.htm\">B</a>");
    ctx.editaddress = QStringLiteral("http://news.example/");
    Extraire(ctx);
    EXPECT_EQ(ctx.Liste2.size(), 2);
    EXPECT_EQ(Adresse(ctx.Liste2[1]), QStringLiteral("http://news.example/b.htm"));
}

// The second link has a complete address and a title but no closing tag, so nothing marks where
// its title ends. It is left out, and the link before it is kept.
TEST(LinkExtraction, ALastLinkWithoutClosingTagIsNotListed)
{
    const QString page = QStringLiteral(
        "<a href=\"http://news.example/1.htm\">One</a><a href=\"http://news.example/2.htm\">Two");
    EXPECT_EQ(extract(page),
        QStringList { entry(QStringLiteral("One"), QStringLiteral("http://news.example/1.htm")) });
}

// Frames hold bare addresses, without the marker used in Liste2. The first frame is quoted and
// already full. The second is unquoted and is joined to the folder of index.htm.
TEST(LinkExtraction, FramesetFillsFramesAndFlags)
{
    NewsContext ctx;
    const QString page
        = QStringLiteral("<FRAMESET cols=\"50%,*\"><frame src=\"http://news.example/left.htm\"></frame>"
                         "<frame src=right.htm></frame></FRAMESET>");
    extract(page, QStringLiteral("http://news.example/index.htm"), &ctx);
    EXPECT_TRUE(ctx.FramesetFound);
    EXPECT_TRUE(ctx.Liste2.isEmpty());
    EXPECT_EQ(ctx.Frames,
        (QStringList { QStringLiteral("http://news.example/left.htm"),
            QStringLiteral("http://news.example/right.htm") }));

    // The flag depends on the exact wording. The comparison with top alone doesn't set it; the
    // assignment to top.location.href must be there too. That form is found in capitals as well,
    // whereas the frames.length form counts in lower case and not in capitals.
    struct Case {
        const char* script;
        bool busting;
    };
    const Case cases[] = {
        { "IF (WINDOW != TOP) TOP.LOCATION.HREF = self.location;", true },
        { "if (window != top) { }", false },
        { "if (self.parent.frames.length != 0) x();", true },
        { "IF (SELF.PARENT.FRAMES.LENGTH != 0) x();", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        NewsContext flags;
        extract(QString::fromUtf8(c.script), QStringLiteral("http://news.example/"), &flags);
        EXPECT_EQ(flags.FrameBusting, c.busting);
        EXPECT_FALSE(flags.FramesetFound);
    }
}

TEST(LinkExtraction, AddressHelpers)
{
    struct Case {
        const char* address;
        const char* domaine;
        const char* dernSlash;
    };
    const Case cases[] = {
        { "http://news.example/world/today.htm", "http://news.example/", "http://news.example/world/" },
        { "http://news.example", "http://news.example/", "http://news.example/" },
        { "http://localhost", "http://localhost/", "" },
        { "http://", "http:///", "" },
        { "http://a.b\\dir\\x.htm", "http://a.b\\dir\\x.htm/", "http://a.b\\dir\\" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(Domaine(QString::fromUtf8(c.address)), QString::fromUtf8(c.domaine));
        EXPECT_EQ(DernSlash(QString::fromUtf8(c.address)), QString::fromUtf8(c.dernSlash));
    }
}

// titre returns the title as stored, line break included, while nom turns the break into a blank
// so the title fits on one line. For an untitled entry titre is empty and nom falls back to the
// whole entry.
TEST(LinkExtraction, EntryReaders)
{
    const QString titled = entry(QStringLiteral("Storm\nwarning"), QStringLiteral("http://x.example/s"));
    EXPECT_EQ(titre(titled), QStringLiteral("Storm\nwarning"));
    EXPECT_EQ(Adresse(titled), QStringLiteral("http://x.example/s"));
    EXPECT_EQ(nom(titled), QStringLiteral("Storm warning"));
    const QString untitled = QStringLiteral("NO TITLE: http://x.example/u");
    EXPECT_EQ(titre(untitled), QString());
    EXPECT_EQ(nom(untitled), untitled);
    // A title of a single letter is treated by nom like a missing one: the whole entry comes back.
    const QString oneLetter = entry(QStringLiteral("A"), QStringLiteral("http://x.example/a"));
    EXPECT_EQ(nom(oneLetter), oneLetter);
    EXPECT_EQ(Adresse(QStringLiteral("http://plain.example/")), QStringLiteral("http://plain.example/"));
}

// Full Unicode lower-casing turns U+0130 into two characters. Positions found in such a lowered
// copy would then be one too far in the original, and titles and addresses would be cut in the
// wrong place. The letter stands both before the link and inside its title, so a shift would show
// in either part of the entry.
TEST(LinkExtraction, LowerCasingKeepsPositions)
{
    const QString text = QStringLiteral("\u0130STANBUL <A HREF=\"http://x.example/i\">\u0130</A>");
    EXPECT_EQ(lowerSameLength(text).size(), text.size());
    EXPECT_EQ(
        extract(text), QStringList { entry(QStringLiteral("\u0130"), QStringLiteral("http://x.example/i")) });
}
