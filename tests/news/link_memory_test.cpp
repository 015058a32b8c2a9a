/*
 * Runs Comparer on links placed in Liste2 and checks both sides of its work: the links chosen for
 * display, in ListeDef and ListeNouv, and the lines left in the memory file. That file's name
 * comes from LinkMemory::fileName for the same address. A missing file means a first visit, and an
 * existing one, even an empty one, means a later visit. Each scenario gets its own temporary
 * folder, so no memory passes from one to another.
 */
#include "core/text_file.h"
#include "news/link_extractor.h"
#include "news/link_memory.h"
#include "news/news_context.h"
#include "news_fakes.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

namespace {

// Makes a title of exactly titleLength characters, which the tests of the length limit depend on.
// The number is padded to three digits, so "Story 007 " has 10 characters before the filling
// starts. The address ends in the plain number, which keeps entries apart.
QString titled(int i, int titleLength)
{
    QString title = QStringLiteral("Story %1 ").arg(i, 3, 10, QLatin1Char('0'));
    while (title.size() < titleLength)
        title += QLatin1Char('x');
    return title.left(titleLength) + QStringLiteral("     NO TITLE: http://news.example/")
        + QString::number(i);
}

const QString kUrl = QStringLiteral("http://news.example/world/");

}

TEST(LinkMemory, FileNames)
{
    struct Case {
        const char* url;
        const char* name;
    };
    const Case cases[] = {
        { "http://www.news.example/world/", "SLVwww news example world.txt" },
        { "HTTP://news.example/a?b=c%20d", "SLVnews example a b=c 20d.txt" },
        { "news.example\\x", "SLVnews example x.txt" },
        { "https://news.example/", "SLVhttps:  news example.txt" },
        { "http://127.0.0.1:8080/", "SLV127 0 0 1:8080.txt" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(LinkMemory::fileName(QString::fromUtf8(c.url)), QString::fromUtf8(c.name));
    }
    // A name the file system could not hold is cut and told apart by a hash of the address.
    const QString longA = QStringLiteral("http://news.example/") + QString(400, QLatin1Char('a'));
    // The two addresses are 420 and 421 characters long and differ only in the last one, which
    // lies beyond the cut. The hash alone can keep their names apart.
    const QString longB = longA + QStringLiteral("b");
    const QString nameA = LinkMemory::fileName(longA);
    // Measured in UTF-8 bytes, because common Linux file systems limit a name to 255 bytes and not
    // characters.
    EXPECT_LE(nameA.toUtf8().size(), 255);
    EXPECT_NE(nameA, LinkMemory::fileName(longB));
    EXPECT_TRUE(nameA.startsWith(QStringLiteral("SLVnews example ")));
    EXPECT_TRUE(nameA.endsWith(QStringLiteral(".txt")));
}

TEST(LinkMemory, FirstVisitShowsLongTitlesAndStoresEveryLink)
{
    TempProgramFolder folder;
    NewsContext ctx;
    // Puts titles on both sides of the limit: 26 characters up to number 11, then 25. Every fifth
    // link has no title at all, which makes it absent from the display but not from the file.
    for (int i = 0; i < 30; ++i)
        ctx.Liste2.append(i % 5 == 0 ? QStringLiteral("NO TITLE: http://news.example/u%1").arg(i)
                                     : titled(i, i < 12 ? 26 : 25));
    ctx.Liste2.append(titled(99, 30));
    Comparer(ctx, kUrl, folder.path());

    QStringList shown;
    for (const QString& e : std::as_const(ctx.Liste2)) {
        if (titre(e).size() > 25)
            shown.append(e);
    }
    EXPECT_EQ(ctx.ListeDef, shown);
    EXPECT_EQ(ctx.ListeDef.size(), 10); // 1..11 titled (without 5 and 10) with 26, and the 30
    EXPECT_FALSE(ctx.Nouv);
    // The file takes all 31 links, short and untitled ones too, and then the marker line. A link
    // that wasn't shown today is thus known next time.
    QStringList expected = ctx.Liste2;
    expected.append(QStringLiteral("### NEW ###"));
    EXPECT_EQ(TextFile::readLines(folder.file(LinkMemory::fileName(kUrl))), expected);
}

// Newness is judged by title: "Known story" at another address isn't new, and an untitled link is
// neither shown nor stored. "Fresh story" has just 11 characters and is shown, so the length limit
// of a first visit doesn't apply here. The new entry is added after the marker, and the blank line
// in the file survives.
TEST(LinkMemory, LaterVisitShowsOnlyNewTitles)
{
    TempProgramFolder folder;
    const QString known = QStringLiteral("Known story     NO TITLE: http://news.example/k");
    TextFile::writeLines(
        folder.file(LinkMemory::fileName(kUrl)), { known, QString(), QStringLiteral("### NEW ###") });
    NewsContext ctx;
    ctx.Liste2 = {
        known,
        QStringLiteral("Known story     NO TITLE: http://news.example/moved"),
        QStringLiteral("NO TITLE: http://news.example/untitled"),
        QStringLiteral("Fresh story     NO TITLE: http://news.example/f"),
    };
    Comparer(ctx, kUrl, folder.path());
    EXPECT_EQ(ctx.ListeDef, QStringList { ctx.Liste2[3] });
    EXPECT_EQ(ctx.ListeNouv, QStringList { ctx.Liste2[3] });
    EXPECT_EQ(TextFile::readLines(folder.file(LinkMemory::fileName(kUrl))),
        (QStringList { known, QString(), QStringLiteral("### NEW ###"), ctx.Liste2[3] }));

    // Nothing new: the same lines again.
    NewsContext again;
    // This page no longer has the fresh story, yet the file keeps its 4 lines: entries aren't
    // removed when they leave the page.
    again.Liste2 = { known };
    Comparer(again, kUrl, folder.path());
    EXPECT_TRUE(again.ListeDef.isEmpty());
    EXPECT_EQ(TextFile::readLines(folder.file(LinkMemory::fileName(kUrl))).size(), 4);
}

TEST(LinkMemory, LongMemoriesAreTrimmedInTheBuildersFlow)
{
    struct Case {
        int lines;
        int markerLine; // 1-based, 0 none
        int kept; // stored lines left before the new link
    };
    const Case cases[] = { { 4001, 40, 41 }, { 4001, 0, 10 }, { 4000, 40, 4000 }, { 4000, 0, 4000 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines * 10 + c.markerLine);
        TempProgramFolder folder;
        QStringList stored;
        for (int i = 1; i <= c.lines; ++i)
            stored.append(i == c.markerLine
                    ? QStringLiteral("### NEW ###")
                    : QStringLiteral("Old %1     NO TITLE: http://o.example/%1").arg(i));
        const QString path = folder.file(LinkMemory::fileName(kUrl));
        TextFile::writeLines(path, stored);
        NewsContext ctx;
        const QString fresh = QStringLiteral("A brand new story     NO TITLE: http://news.example/new");
        ctx.Liste2 = { fresh };
        Comparer(ctx, kUrl, folder.path());
        const QStringList after = TextFile::readLines(path);
        ASSERT_EQ(after.size(), c.kept + 1);
        EXPECT_EQ(after.last(), fresh);
        // The number kept tells which end of the file must have survived: 41 means the head, 10
        // the tail.
        if (c.kept == 41) {
            EXPECT_EQ(after.mid(0, 41), stored.mid(0, 41));
        }
        if (c.kept == 10) {
            EXPECT_EQ(after.mid(0, 10), stored.mid(c.lines - 10));
        }
    }
}

TEST(LinkMemory, EmptyAndHostileMemoriesAreLaterVisits)
{
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // The binary text gets an explicit length because it begins with a zero byte, where a plain C
    // string would already end.
    const Case cases[] = {
        { "empty", QByteArray() },
        { "binary", QByteArray("\x00\xff\xfe\r\r\n\x01NO TITLE:", 15) + QByteArray(100000, '\x00') },
        { "one long line without an end", QByteArray(300000, 'x') },
        { "marker only", "### NEW ###" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempProgramFolder folder;
        folder.write(LinkMemory::fileName(kUrl), c.bytes);
        NewsContext ctx;
        ctx.Liste2 = { QStringLiteral("Fresh story     NO TITLE: http://news.example/f"),
            QStringLiteral("NO TITLE: http://news.example/u") };
        Comparer(ctx, kUrl, folder.path());
        // "Fresh story" is too short to be shown on a first visit, so its presence here proves
        // that the unusable file still counted as an earlier visit.
        EXPECT_EQ(ctx.ListeDef, QStringList { ctx.Liste2[0] });
        const QStringList after = TextFile::readLines(folder.file(LinkMemory::fileName(kUrl)));
        // Stops the case here when the file is empty, since last() needs at least one line.
        ASSERT_FALSE(after.isEmpty());
        EXPECT_EQ(after.last(), ctx.Liste2[0]);
    }
}
