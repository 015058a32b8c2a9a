/*
 * Literal strings go through the PageText functions and the exact result is compared, so unusual
 * behaviour counts as part of the contract: loops that stop after a fixed number of passes, tags
 * without an end, separators that are absent. The tables keep input and expected output together,
 * and the trace in each loop names the input that failed. The last test joins the escaping helpers
 * with Contenu, so an awkward headline is checked as a reader of the tagged line would see it.
 */
#include "core/tagged_line.h"
#include "news/page_text.h"

#include <gtest/gtest.h>

using namespace PageText;

namespace {

QString repeated(const QString& piece, int n)
{
    QString out;
    for (int i = 0; i < n; ++i)
        out += piece;
    return out;
}

}

TEST(PageText, TagRemoversDifferOnAnUnclosedTag)
{
    struct Case {
        QString in;
        QString oterTags;
        QString cleanerNom;
    };
    // An unclosed "<" divides the two functions: OterTags drops everything from it to the end, so
    // "a<b>c<d" gives "ac", while CleanerNom keeps the "<d". CleanerNom trims the headline row,
    // where tags were removed, yet returns the tab and line break of the row without tags
    // unchanged.
    const Case cases[] = {
        { QStringLiteral("a<b>c<d"), QStringLiteral("ac"), QStringLiteral("ac<d") },
        { QStringLiteral("  <i>Headline</i> here  "), QStringLiteral("  Headline here  "),
            QStringLiteral("Headline here") },
        { QStringLiteral("\tno tags\r\n"), QStringLiteral("\tno tags\r\n"), QStringLiteral("\tno tags\r\n") },
        { QStringLiteral("x>y<"), QStringLiteral("x>y"), QStringLiteral("x>y<") },
        { QString(), QString(), QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(OterTags(c.in), c.oterTags);
        EXPECT_EQ(CleanerNom(c.in), c.cleanerNom);
    }
}

TEST(PageText, LoopsStopAtTheirBounds)
{
    // 10001 complete tags: the last one stays.
    EXPECT_EQ(OterTags(repeated(QStringLiteral("<b>"), 10001) + QStringLiteral("x")), QStringLiteral("<b>x"));
    // 101 tags in a title: one stays.
    EXPECT_EQ(CleanerNom(repeated(QStringLiteral("<i>"), 101) + QStringLiteral("t")), QStringLiteral("<i>t"));
    // 150 semicolons: 100 blanks, then 50 stay.
    EXPECT_EQ(CleanerGen(repeated(QStringLiteral(";"), 150)),
        repeated(QStringLiteral(" "), 100) + repeated(QStringLiteral(";"), 50));
    // 12 double quotes: the last two stay.
    const QString twelve = repeated(QStringLiteral("a\""), 12);
    // Quotes go from the left, ten in one call, so the eleventh and twelfth are left at the end of
    // the text.
    const QString cleaned = CleanerEx(twelve);
    EXPECT_EQ(cleaned.count(QLatin1Char('"')), 2);
    EXPECT_TRUE(cleaned.endsWith(QStringLiteral("a\"a\"")));
}

TEST(PageText, CleanerGenBlanksLineBreaksSemicolonsAndQuotesKeepingLength)
{
    struct Case {
        QString in;
        QString out;
    };
    // Each replaced character becomes one blank, which turns CR LF into two. Entities get no
    // special treatment: "&amp;x" loses its semicolon.
    const Case cases[] = {
        { QStringLiteral("x\r\ny"), QStringLiteral("x  y") },
        { QStringLiteral("x\ry"), QStringLiteral("x\ry") }, // a lone CR stays
        { QStringLiteral("a;b\"c\nd"), QStringLiteral("a b c d") },
        // The first pass blanks the first CR LF, then the first LF: the second pair's LF.
        { QStringLiteral("a\r\nb\r\nc"), QStringLiteral("a  b\r c") },
        { QStringLiteral("&amp;x"), QStringLiteral("&amp x") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        const QString out = CleanerGen(c.in);
        EXPECT_EQ(out, c.out);
        // Equal length means that an offset found in the cleaned text points at the same place in
        // the input.
        EXPECT_EQ(out.size(), c.in.size());
    }
}

TEST(PageText, TronquerPassCutsAtTheFirstMarker)
{
    QString twice = QStringLiteral("page") + kEndMarker + QStringLiteral("more") + kEndMarker;
    TronquerPass(twice);
    EXPECT_EQ(twice, QStringLiteral("page"));
    // This look-alike is 23 characters long, one short of the marker's 24, and must leave the text
    // whole.
    QString none = QStringLiteral("page <!-- ##SLVFINISHED# -->");
    TronquerPass(none);
    EXPECT_EQ(none, QStringLiteral("page <!-- ##SLVFINISHED# -->"));
    EXPECT_EQ(kEndMarker.size(), 24);
}

TEST(PageText, EntrySplitters)
{
    EXPECT_EQ(GetName(QStringLiteral("Le Monde @ http://www.lemonde.fr/")), QStringLiteral("Le Monde"));
    EXPECT_EQ(GetName(QStringLiteral("no at sign")), QString());
    // The blank before "##" is not part of the title, but one after it stays in the address.
    // Without a separator both answer an empty string, not the whole entry.
    EXPECT_EQ(ExTitre(QStringLiteral("Morning news ##http://example.org/")), QStringLiteral("Morning news"));
    EXPECT_EQ(
        ExURL(QStringLiteral("Morning news ##http://example.org/")), QStringLiteral("http://example.org/"));
    EXPECT_EQ(
        ExURL(QStringLiteral("Morning news ## http://example.org/")), QStringLiteral(" http://example.org/"));
    EXPECT_EQ(ExURL(QStringLiteral("no separator")), QString());
    EXPECT_EQ(ExTitre(QStringLiteral("no separator")), QString());
}

TEST(PageText, EscapedPageTextCannotChooseAFieldOrRunInAPage)
{
    const QString headline
        = QStringLiteral("Big story #U http://evil.example/ ¶ <script>alert(1)</script> _chr_999");
    // The headline carries its own "#U " ahead of the line's real one, so unescaped it would offer
    // Contenu an earlier address.
    const QString safeTitle = tagFieldSafe(headline);
    const QString line = QStringLiteral("#N ") + safeTitle + QStringLiteral("#U ")
        + tagAddressSafe(QStringLiteral("http://news.example/a#U x"));
    EXPECT_EQ(Contenu(QStringLiteral("U"), line), QStringLiteral("http://news.example/a"));
    EXPECT_FALSE(Contenu(QStringLiteral("N"), line).contains(QStringLiteral("evil.example/ ¶")));
    EXPECT_FALSE(safeTitle.contains(QStringLiteral("_chr_")));

    const QString html = htmlEscaped(headline);
    EXPECT_FALSE(html.contains(QLatin1Char('<')));
    EXPECT_FALSE(html.contains(QLatin1Char('>')));
    EXPECT_EQ(htmlEscaped(QStringLiteral("a&b\"c'")), QStringLiteral("a&amp;b&quot;c&#39;"));
}
