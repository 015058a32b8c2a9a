#include "core/text_helpers.h"

#include <gtest/gtest.h>

#include <limits>

namespace {
QString s(const char* text)
{
    return QString::fromLatin1(text);
}
}

TEST(TextHelpers, ReplaceAllRunsOnlyWhileAnExactCaseOccurrenceRemains)
{
    struct Case {
        const char* text;
        const char* find;
        const char* repl;
        const char* expected;
    };
    const Case cases[] = {
        { "Aa-aa", "a", "x", "xx-xx" }, // the first occurrence in any case goes each round
        { "AB", "b", "x", "AB" }, // no exact-case occurrence: nothing replaced
        { "aaaa", "aa", "a", "aa" }, // bounded by 4 / 2 rounds
        { "a.b.c", ".", "/", "a/b/c" },
        { "x", "x", "xx", "xx" }, // a replacement holding find cannot loop for ever
        { "", "a", "b", "" },
        { "abc", "z", "y", "abc" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QString text = s(c.text);
        EXPECT_EQ(ReplaceAll(text, s(c.find), s(c.repl)), s(c.expected));
        EXPECT_EQ(text, s(c.expected)); // the caller's text receives the result
    }
    QString text = s("ab");
    EXPECT_EQ(ReplaceAll(text, QString(), s("-")), QString(2000, QLatin1Char('-')) + s("ab"));
}

TEST(TextHelpers, ReplaceFirstIgnoresCase)
{
    EXPECT_EQ(ReplaceFirst(s("Hello"), s("L"), s("_")), s("He_lo"));
    EXPECT_EQ(ReplaceFirst(s("Hello"), s("z"), s("_")), s("Hello"));
    EXPECT_EQ(ReplaceFirst(s("abc"), s("ABC"), QString()), QString());
}

TEST(TextHelpers, GetFieldTakesTrimmedSeparatedFields)
{
    struct Case {
        const char* text;
        const char* sep;
        int n;
        const char* expected;
    };
    const Case cases[] = {
        { "a, b,c", ",", 1, "a" }, { "a, b,c", ",", 2, "b" }, { "a, b,c", ",", 3, "c" },
        { "a, b,c", ",", 4, "" }, { "a,,b,c", ",", 2, "b" }, // two adjacent separators count as one
        { "a,,,b", ",", 2, "" }, // three give one empty field
        { "a,,,b", ",", 3, "b" }, { "abc", ",", 1, "abc" }, { "abc", ",", 2, "" }, { "abc", "", 1, "abc" },
        { "abc", "", 2, "" }, { "", ",", 1, "" }, { "1 - 2 - 3", "-", 3, "3" },
        { "Track 05 of 12", " ", 2, "05" },
        { "a::b::c", "::", 2, ":b" }, // only a one-character separator is dropped from the front
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 / %2 / %3").arg(s(c.text), s(c.sep)).arg(c.n).toStdString());
        EXPECT_EQ(GetField(s(c.text), s(c.sep), c.n), s(c.expected));
    }
}

TEST(TextHelpers, FindFromEndCountsFromTheEnd)
{
    struct Case {
        const char* text;
        const char* find;
        int n;
        int expected;
    };
    const Case cases[] = {
        { "a/b/c", "/", 1, 4 },
        { "a/b/c", "/", 2, 2 },
        { "a/b/c", "/", 3, 0 },
        { "abc", "x", 1, 0 },
        { "//", "/", 1, 2 },
        { "a/b/", "/", 2, 0 }, // the final slash is not counted when n > 1
        { "a/b/", "/", 1, 4 },
        { "a/b/c", "/", 0, 4 }, // 0 is taken as 1
        { "x--y--z", "--", 2, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int n = c.n;
        EXPECT_EQ(FindFromEnd(s(c.text), s(c.find), n), c.expected);
        EXPECT_EQ(n, c.n == 0 ? 1 : c.n);
    }
}

TEST(TextHelpers, TwoDigitsAndFitToWidth)
{
    EXPECT_EQ(TwoDigits(0), s("00"));
    EXPECT_EQ(TwoDigits(5), s("05"));
    EXPECT_EQ(TwoDigits(12), s("12"));
    EXPECT_EQ(TwoDigits(-5), s("-5"));
    EXPECT_EQ(TwoDigits(123), s("123"));

    EXPECT_EQ(FitToWidth(s("abcdefghij"), 100, 60), s("abcde..."));
    EXPECT_EQ(FitToWidth(s("abcdefghij"), 60, 60), s("abcdefghij"));
    EXPECT_EQ(FitToWidth(s("abcdefghij"), 100, 200), s("abcdefghij"));
    // Narrower than one pixel a character: nothing to divide by, the text stays.
    EXPECT_EQ(FitToWidth(s("abcdefghij"), 5, 4), s("abcdefghij"));
    EXPECT_EQ(FitToWidth(QString(), 5, 4), QString());
    // Widths far apart or negative ask for more characters than there are: the whole text.
    EXPECT_EQ(FitToWidth(s("abc"), -3, -1e300), s("abc..."));
    EXPECT_EQ(FitToWidth(s("abc"), -3, -std::numeric_limits<double>::infinity()), s("abc..."));
    EXPECT_EQ(FitToWidth(s("abc"), -300, -600), s("abc..."));
}

TEST(TextHelpers, CleanerBlanksControlCharactersInPlace)
{
    QString text = s(" a") + QChar('\t') + s("b") + QChar(0);
    EXPECT_EQ(Cleaner(text), s("a b"));
    EXPECT_EQ(text, s(" a b "));
    QString line = s("\r\nx\x01y\x7f");
    EXPECT_EQ(Cleaner(line), s("x y\x7f"));
    QString accents = QString::fromUtf8("é!");
    EXPECT_EQ(Cleaner(accents), QString::fromUtf8("é!"));
}

TEST(TextHelpers, SimplifierKeepsWhatFollowsTheLastSeparator)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        { "C:\\Program Files\\Browser\\browser.exe", "browser.exe" }, { "dir/sub/page.htm", "page.htm" },
        { "http://example.org/news/index.html", "index.html" }, { "plain", "plain" }, { "mixed\\a/b", "b" },
        { "a/", "" }, { "", "" },
        { "1/2/3/4/5/6/7/8/9/10/11/12/13/14/15/16/17", "16/17" }, // only 15 separators are followed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QString a = s(c.text);
        EXPECT_EQ(Simplifier(a), s(c.expected));
        EXPECT_EQ(a, s(c.expected));
    }
}
