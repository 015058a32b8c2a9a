/*
 * Exercises Cliplet, which harvests headlines from the links of a news page, ranks those that hold
 * keywords, opens them and learns from what was chosen or rejected. Pages are built from small
 * anchors and passed to GetLinks, which fills Liste, ListeInfo and Retained; the click methods
 * then open entries by index through a recording opener. Selected, Rejected and Keywords carry the
 * user's choices, and Finir_Click writes them to text files in the folder given to the
 * constructor.
 */
#include "core/text_file.h"
#include "news/clipping.h"
#include "news_fakes.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

namespace {

// The text goes in unescaped, so tags and control characters in it reach the parser as they are.
QString anchor(const QString& href, const QString& text)
{
    return QStringLiteral("<a href=\"") + href + QStringLiteral("\">") + text + QStringLiteral("</a>\n");
}

}

TEST(Clipping, WordSplitterAndSmallReaders)
{
    struct Case {
        const char* text;
        int n;
        const char* word;
    };
    // Pieces count from 1, and each separator ends one. The comma and the space after "beta" are
    // two separators, so piece 3 is the empty text between them and "gamma" is piece 4. A number
    // past the end gives an empty string.
    const Case cases[] = {
        { "alpha beta, gamma delta", 1, "alpha" },
        { "alpha beta, gamma delta", 2, "beta" },
        { "alpha beta, gamma delta", 3, "" },
        { "alpha beta, gamma delta", 4, "gamma" },
        { "alpha beta, gamma delta", 5, "delta" },
        { "alpha beta, gamma delta", 6, "" },
        { "-lead word", 1, "-lead" }, // a separator in first place stays in the first piece
        { "a(b)c?d:e\"f.g", 7, "g" },
        { "", 1, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.n));
        EXPECT_EQ(Cliplet::GetWord(QString::fromUtf8(c.text), c.n), QString::fromUtf8(c.word));
    }
    EXPECT_EQ(Cliplet::Rindex(QStringLiteral("http://host"), QStringLiteral("/")), 6);
    EXPECT_EQ(Cliplet::Rindex(QStringLiteral("http://host/a/b"), QStringLiteral("/")), 14);
    EXPECT_EQ(Cliplet::Rindex(QStringLiteral("none"), QStringLiteral("/")), 0);
    // A quoted value ends at its closing quote, an unquoted one at the ">", and an attribute
    // without "=" gives nothing.
    EXPECT_EQ(Cliplet::getcont(QStringLiteral("href=\"http://x.example/a\" class=\"big\"")),
        QStringLiteral("http://x.example/a"));
    EXPECT_EQ(Cliplet::getcont(QStringLiteral("href=story.htm>")), QStringLiteral("story.htm"));
    EXPECT_EQ(Cliplet::getcont(QStringLiteral("href")), QString());
}

TEST(Clipping, HarvestKeepsHeadlinesOfTwentyFiveCharactersAndRanksKeywordHits)
{
    TempProgramFolder folder;
    RecordingPageOpener opener;
    Cliplet clip(opener, folder.path());
    // "#K" sets off the word and "#P" its weight; the weights of all keywords found in a headline
    // are added up, whatever the case of the letters.
    clip.Keywords = { QStringLiteral("#K storm#P 3"), QStringLiteral("#K flood#P 2") };
    const QString page = anchor(QStringLiteral("/a.htm"), QStringLiteral("123456789012345678901234")) // 24
        + anchor(
            QStringLiteral("b.htm"), QStringLiteral("<b>Storm</b> reaches the coast tonight")) // keyword, 3
        + anchor(
            QStringLiteral("http://other.example/c"), QStringLiteral("\rStorm with a leading return here"))
        + anchor(QStringLiteral("d.htm"), QStringLiteral("Flood warnings as the storm nears")) // 2 + 3
        + anchor(QStringLiteral("e.htm"), QStringLiteral("Quiet day in the market, nothing"))
        + anchor(QStringLiteral("f.htm"),
            QStringLiteral("Storm damage counted by the town")); // 3, after the first
    clip.GetLinks(page, QStringLiteral("http://news.example/world/index.htm"));

    // Four of the six links stay, in page order: the one of 24 characters is too short, and the
    // one that begins with a carriage return is left out. Tags inside the link text are removed.
    EXPECT_EQ(clip.Liste,
        (QStringList { QStringLiteral("Storm reaches the coast tonight"),
            QStringLiteral("Flood warnings as the storm nears"),
            QStringLiteral("Quiet day in the market, nothing"),
            QStringLiteral("Storm damage counted by the town") }));
    // A relative link replaces the last part of the page's address: index.htm gives way to b.htm
    // under /world/.
    EXPECT_EQ(clip.ListeInfo[0],
        QStringLiteral("#N Storm reaches the coast tonight#U http://news.example/world/b.htm"));
    // Highest weight first: 5 for flood and storm together, then the two with 3, where the one
    // found later stands ahead. The headline without a keyword is absent.
    EXPECT_EQ(clip.Retained,
        (QStringList { QStringLiteral("Flood warnings as the storm nears"),
            QStringLiteral("Storm damage counted by the town"),
            QStringLiteral("Storm reaches the coast tonight") }));
    EXPECT_TRUE(clip.RetainedBase[0].startsWith(QStringLiteral("#P 5#N ")));

    // A headline retained once is neither harvested nor retained again.
    clip.GetLinks(page, QStringLiteral("http://news.example/world/index.htm"));
    EXPECT_EQ(clip.Retained.size(), 3);
    // GetLinks adds to Liste without emptying it, so 4 + 1 = 5.
    EXPECT_EQ(clip.Liste.size(), 5); // only the headline without a keyword comes again
}

TEST(Clipping, AHeadlineCannotChooseTheAddressOpened)
{
    TempProgramFolder folder;
    RecordingPageOpener opener;
    Cliplet clip(opener, folder.path());
    clip.Keywords = { QStringLiteral("#K storm#P 1") };
    // The headline contains "#U", the mark that sets off the address in a ListeInfo line. The
    // address opened must still be the link's own, with "#part" cut off. The keyword puts the
    // headline in Retained too, so both ways of opening are covered.
    clip.GetLinks(anchor(QStringLiteral("http://news.example/real.htm#part"),
                      QStringLiteral("Storm news #U http://evil.example/ and _chr_999 more")),
        QStringLiteral("http://news.example/"));
    ASSERT_EQ(clip.Liste.size(), 1);
    clip.Liste_DblClick(0);
    clip.Retained_Click(0);
    EXPECT_EQ(opener.pages,
        (QStringList { QStringLiteral("http://news.example/real.htm"),
            QStringLiteral("http://news.example/real.htm") }));
}

TEST(Clipping, KeywordLearning)
{
    struct Case {
        int rejectedWithWord;
        int rejectedTotal;
        bool keyword;
    };
    // The word is in 1 of 20 rejected titles (5 %), then in 1 of 5 (20 %), which is enough to drop
    // it. The last case has no rejected titles at all, so the share must not be computed by
    // dividing by zero.
    const Case cases[] = { { 1, 20, true }, { 1, 5, false }, { 0, 0, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rejectedTotal);
        TempProgramFolder folder;
        RecordingPageOpener opener;
        Cliplet clip(opener, folder.path());
        clip.Selected = { QStringLiteral("comet seen tonight"), QStringLiteral("other one"),
            QStringLiteral("third one") };
        for (int i = 0; i < c.rejectedTotal; ++i)
            clip.Rejected.append(
                i < c.rejectedWithWord ? QStringLiteral("old comet") : QStringLiteral("rejected %1").arg(i));
        // Already listed beforehand: a false case shows that the word is removed, a true one that
        // it is not added twice.
        clip.Keywords = { QStringLiteral("comet") };
        clip.AnalyserKw(QStringLiteral("comet over town")); // 2 of 4 chosen titles hold "comet"
        EXPECT_EQ(clip.Keywords.contains(QStringLiteral("comet")), c.keyword);
        EXPECT_EQ(clip.Keywords.count(QStringLiteral("comet")), c.keyword ? 1 : 0);
        EXPECT_FALSE(clip.Keywords.contains(QStringLiteral("town"))); // in one chosen title only
    }
}

TEST(Clipping, OpeningAHeadlineMovesItOutOfRejectedAndFinirWritesTheLists)
{
    TempProgramFolder folder;
    RecordingPageOpener opener;
    Cliplet clip(opener, folder.path());
    clip.GetLinks(anchor(QStringLiteral("x.htm"), QStringLiteral("A Headline Long Enough To Keep")),
        QStringLiteral("http://news.example/"));
    // Lower case, unlike the link text, because Rejected and Selected hold titles in that form;
    // opening has to find the entry despite the difference.
    clip.Rejected.append(QStringLiteral("a headline long enough to keep"));
    clip.Liste_DblClick(0);
    EXPECT_TRUE(clip.Rejected.isEmpty());
    EXPECT_EQ(clip.Selected, QStringList { QStringLiteral("a headline long enough to keep") });
    EXPECT_EQ(opener.pages, QStringList { QStringLiteral("http://news.example/x.htm") });

    clip.Keywords = { QStringLiteral("word"), QStringLiteral("word"), QStringLiteral("other") };
    clip.Finir_Click();
    EXPECT_EQ(TextFile::readLines(folder.file(QStringLiteral("Selected.txt"))), clip.Selected);
    // Written although Rejected was empty when Finir_Click was called.
    EXPECT_TRUE(TextFile::exists(folder.file(QStringLiteral("rejected.txt"))));
    const QStringList keywords = TextFile::readLines(folder.file(QStringLiteral("keywords.txt")));
    // Leaves open whether "word" survives the final pass over the keywords; if it does, its two
    // entries must have become one.
    EXPECT_EQ(keywords.count(QStringLiteral("word")), keywords.contains(QStringLiteral("word")) ? 1 : 0);
    EXPECT_EQ(QSet<QString>(keywords.cbegin(), keywords.cend()).size(), keywords.size());
}
