/*
 * Pins the exact results of the TextUtils functions, largely through tables whose rows run under
 * EXPECT, so one failing row does not hide the others. Text positions count from 1, and the
 * searching functions answer 0 when nothing is found. The separator set is state kept between
 * calls: loading a set replaces the one before it. Where a function depends on the current time,
 * the program folder or messages to the user, the test first creates an object that supplies them;
 * the function is never handed that object, so it has to exist before the call and outlive it.
 */
#include "core/app_error.h"
#include "core/error_report.h"
#include "core/text_utils.h"
#include "support/fake_clock.h"
#include "support/recording_ui_port.h"
#include "support/support_address.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QUuid>

// GoogleTest finds this by argument-dependent lookup, which is why it stands in the global
// namespace beside QString and not in the unnamed one below. The quotes make leading and trailing
// blanks visible in a failure, as in " 8:05:03".
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace TextUtils;

namespace {

// Decodes UTF-8 because the tables hold characters such as "¶", "€" and "İ"; read as Latin-1 each
// would become several characters and shift the expected positions.
QString q(const char* s)
{
    return QString::fromUtf8(s);
}

struct TextCase {
    const char* input;
    const char* expected;
};

TEST(TextUtils, Substrings)
{
    // Both ends belong to the result: 2 to 4 of "abcdef" is "bcd". An end past the text is cut to
    // its length and an end before the start gives an empty text, but a start of 0 is an error.
    EXPECT_EQ(SubstringInclusive(q("abcdef"), 2, 4), q("bcd"));
    EXPECT_EQ(SubstringInclusive(q("abc"), 2, 10), q("bc"));
    EXPECT_EQ(SubstringInclusive(q("abc"), 3, 2), QString());
    EXPECT_THROW(SubstringInclusive(q("abc"), 0, 2), AppError);
    // Here the end position is left out, so the same 2 to 4 gives "bc" and equal positions give
    // nothing.
    EXPECT_EQ(SubstringUpTo(q("abcdef"), 2, 4), q("bc"));
    EXPECT_EQ(SubstringUpTo(q("abcdef"), 3, 3), QString());
    EXPECT_EQ(SubstringUpTo(q("abcdef"), 3, 4), q("c"));
}

TEST(TextUtils, PathsAndNames)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* file;
    };
    // The folder part keeps its final separator, of either kind, so folder and file joined give
    // the path again; a bare name has an empty folder.
    const Case cases[] = {
        { "c:\\a\\b.txt", "c:\\a\\", "b.txt" },
        { "/home/u/x.mp3", "/home/u/", "x.mp3" },
        { "name", "", "name" },
        { "dir\\", "dir\\", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FolderPart(q(c.path)), q(c.folder));
        EXPECT_EQ(FileNamePart(q(c.path)), q(c.file));
    }

    // Without the separator the whole text comes back, and with the separator at the very end
    // nothing does. The blank after the comma in "a, b" is trimmed.
    const struct {
        const char* text;
        const char* sep;
        const char* expected;
    } after[] = { { "a/b/c", "/", "c" }, { "abc", "/", "abc" }, { "a, b", ",", "b" }, { "a/b/", "/", "" } };
    for (const auto& c : after)
        EXPECT_EQ(TextAfterLast(q(c.text), q(c.sep)), q(c.expected)) << c.text;

    EXPECT_EQ(ImageFileName(q("My Big Title")), q("my_big_title.jpg"));
    EXPECT_EQ(UnderscoresToSpaces(q("a_b+c__d")), q("a b c  d"));
    // "İ" lowers to two characters; positions found in a lowered copy still fit the text.
    EXPECT_EQ(UnderscoresToSpaces(q("İstanbul_news+today")), q("İstanbul news today"));
    // Checks only that no blank is left, since lower-casing "İ" changes the length of the text;
    // the exact name is not pinned.
    EXPECT_FALSE(ImageFileName(q("İzmir Big Title")).contains(QLatin1Char(' ')));
}

TEST(TextUtils, TimeOfDayAndKeepEnds)
{
    // A one-digit hour after a date keeps the blank before it, so the result is still eight
    // characters wide; at the start of the text there is no blank to keep. A colon with nothing
    // before it is not a time.
    const TextCase times[] = {
        { "12/21/2026 10:05:03 PM", "10:05:03" },
        { "12/21/2026 8:05:03 PM", " 8:05:03" },
        { "8:05:03 PM", "8:05:03" },
        { ":05", "" },
        { "no time", "" },
    };
    for (const TextCase& c : times)
        EXPECT_EQ(TimeOfDayText(q(c.input)), q(c.expected)) << c.input;

    // n is shared between both ends, half of it each and rounded down: 5 keeps 2 + 2 characters,
    // the same as 4. With n 1 just the first character stays, and a text no longer than n is
    // returned whole.
    const struct {
        const char* text;
        int n;
        const char* expected;
    } ends[] = { { "abcdefgh", 5, "abgh" }, { "abcdefgh", 4, "abgh" }, { "abc", 5, "abc" },
        { "abcdef", 1, "a" }, { "abcdef", 6, "abcdef" }, { "", 0, "" } };
    for (const auto& c : ends)
        EXPECT_EQ(KeepEnds(q(c.text), c.n), q(c.expected)) << c.text << " " << c.n;
}

TEST(TextUtils, CountingAndNumbers)
{
    // The text looked for comes first, and overlapping finds count: "aa" starts at 1, 2 and 3 in
    // "aaaa".
    EXPECT_EQ(CountOccurrences(q("aa"), q("aaaa")), QVariant(3));
    EXPECT_EQ(CountOccurrences(q("x"), q("abc")), QVariant(0));
    EXPECT_EQ(CountOccurrences(q("a"), QString(4999, QLatin1Char('a'))), QVariant(4999));
    // From 5000 finds on the result is an invalid QVariant and not a number; toInt() would turn it
    // into 0, so callers have to test isValid() first.
    EXPECT_FALSE(CountOccurrences(q("a"), QString(5000, QLatin1Char('a'))).isValid());

    // One digit anywhere is enough for HasDigit, while isNumeric judges the whole value: "ab3" and
    // "1.2.3" pass the first and fail the second. Outer blanks, a sign, thousands commas and an
    // exponent are accepted.
    const struct {
        QVariant value;
        bool digit;
        bool numeric;
    } values[] = {
        { 12, true, true },
        { q("abc"), false, false },
        { q("ab3"), true, false },
        { q(" 1.5 "), true, true },
        { q("-1,200.5e3"), true, true },
        { q(""), false, false },
        { q("."), false, false },
        { q("1.2.3"), true, false },
    };
    for (const auto& c : values) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(HasDigit(c.value), c.digit);
        EXPECT_EQ(isNumeric(c.value), c.numeric);
    }

    // A number is returned as the text found, with its comma and final zero kept ("1,200.5",
    // "12.50"); the integer 0 means none was found.
    const struct {
        const char* text;
        QVariant expected;
    } numbers[] = {
        { "price 12.50 now", q("12.50") },
        { "abc 12", q("12") },
        { "1,200.5kg", q("1,200.5") },
        { "x", 0 },
        { "7", 0 },
        { "abc", 0 },
        { "a,b", q(",") },
    };
    for (const auto& c : numbers)
        EXPECT_EQ(FirstNumber(q(c.text)), c.expected) << c.text;

    EXPECT_FALSE(HasListedWord(q("anything at all")));
}

TEST(TextUtils, KeywordNear)
{
    // The window has to hold the whole keyword. "fox" fills 17 to 19, so from position 11 a reach
    // of 8 stops short of the "x" and 9 is the first that succeeds.
    const struct {
        const char* text;
        int pos;
        const char* keyword;
        int n;
        bool expected;
    } cases[] = {
        { "the quick brown fox jumps", 11, "fox", 3, false },
        { "the quick brown fox jumps", 11, "fox", 8, false },
        { "the quick brown fox jumps", 11, "fox", 9, true },
        { "the quick brown FOX jumps", 11, "fox", 9, true }, // the window is lower-cased
        { "the quick brown fox jumps", 11, "FOX", 9, false }, // the keyword is not
        { "Fox", 1, "fox", 5, true }, // short text: all of it
        { "abcdefghij", 2, "d", 2, true }, // at the start: the first pos + n
        { "abcdefghij", 2, "e", 2, false },
        { "abcdefghij", 9, "g", 2, false }, // at the end: from pos - n + 1
        { "abcdefghij", 9, "h", 2, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeywordNear(q(c.text), c.pos, q(c.keyword), c.n), c.expected)
            << c.text << " " << c.keyword << " " << c.n;
}

TEST(TextUtils, FindAnyToken)
{
    // The result joins position and token with "|". Mode "<" picks the earliest token and ">" the
    // latest; fromEnd -1 takes each token's last occurrence instead of its first. In "one two one"
    // the first finds are one at 1 and two at 5, so ">" gives "5|two"; the last finds are 9 and 5,
    // so it gives "9|one".
    const struct {
        const char* text;
        const char* tokens;
        const char* mode;
        int fromEnd;
        const char* expected;
    } cases[] = {
        { "one two one", "two|one", "<", 1, "1|one" },
        { "one two one", "two|one", ">", 1, "5|two" },
        { "one two one", "two|one", ">", -1, "9|one" },
        { "one two one", "six|ten", "<", 1, "0|" },
        { "abx", "x", "<", 1, "0|" }, // the earliest search starts at the last character and must beat it
        { "abx", "x", ">", 1, "3|x" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindAnyToken(q(c.text), q(c.tokens), q(c.mode), c.fromEnd), q(c.expected))
            << c.text << c.tokens << c.mode;
}

TEST(TextUtils, SeparatorSetsAndPositions)
{
    // A known name loads a built-in list; other text is itself the list, with entries parted by
    // "¶". An empty entry ends it, so "ab¶¶cd" never reaches "cd". "¶EOF¶" closes the list in both
    // forms.
    LoadSeparatorSet(q("notext"));
    ASSERT_EQ(SeparatorSet().size(), 11);
    EXPECT_EQ(SeparatorSet().at(1), QString(QChar(8)));
    EXPECT_EQ(SeparatorSet().last(), q("¶EOF¶"));
    LoadSeparatorSet(q("ab¶¶cd"));
    EXPECT_EQ(SeparatorSet(), QStringList({ q("ab"), q("¶EOF¶") }));
    LoadSeparatorSet(q("eol"));
    EXPECT_EQ(SeparatorSet().size(), 6);

    // Start 0 means the end from which the direction sets out: the front for 1, the back for -1,
    // where n then counts backwards. Fewer than n separators give 0. With "eol" the position is
    // that of the letter after "<": 3 for "br" and 8 for "p".
    const struct {
        int start;
        int direction;
        const char* text;
        const char* set;
        int n;
        int expected;
    } cases[] = {
        { 0, 1, "a b c", " ", 1, 2 },
        { 0, 1, "a b c", " ", 2, 4 },
        { 0, 1, "a b c", " ", 0, 2 }, // n 0 counts as 1
        { 0, 1, "a b c", " ", 3, 0 },
        { 0, -1, "a b c", " ", 1, 4 },
        { 3, -1, "a b c", " ", 1, 2 },
        { 0, 1, "ab ", " ", 1, 0 }, // a separator ending on the last character is not found
        { 1, 1, "x<br>y<p>z", "eol", 1, 3 },
        { 1, 1, "x<br>y<p>z", "eol", 2, 8 },
        { 1, 1, "xxabyycd", "ab¶cd", 1, 3 },
        { 1, 1, "xxabyycd", "ab¶cd", 2, 0 },
        { 1, 1, "one\r\ntwo", "notext", 1, 4 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SeparatorPosition(c.start, c.direction, q(c.text), q(c.set), c.n), c.expected)
            << c.text << " set " << c.set << " n " << c.n;
}

TEST(TextUtils, WordAtAndParagraphCut)
{
    // A position on a separator, or 0, gives no word. "(" starts a word and stays in it, while ")"
    // and "&nbsp;" end one without being included.
    const struct {
        const char* text;
        int pos;
        const char* expected;
    } words[] = {
        { "hello big world", 8, "big" },
        { "hello big world", 6, "" },
        { "hello big world", 0, "" },
        { "hello big world", 2, "hello" },
        { "hello big world", 13, "world" },
        { "a(b)c", 3, "(b" },
        { "one&nbsp;two", 2, "one" },
    };
    for (const auto& c : words)
        EXPECT_EQ(WordAt(q(c.text), c.pos), q(c.expected)) << c.text << " " << c.pos;

    // The cut can fall on either side of the keyword. Here the keyword starts at 12, 7 after the
    // separator at 5 and 12 before the one at 24, and 5 is expected; in the next line it starts at
    // 17, 14 after 3 and 3 before 20, and 20 is expected.
    EXPECT_EQ(ParagraphCut(q("aaa<br>bbb keyword ccc<br>ddd"), q("eol"), q("keyword")), 5);
    EXPECT_EQ(ParagraphCut(q("a<br>bbbbbbbbbb KW<br>c"), q("eol"), q("kw|zz")), 20);
    EXPECT_EQ(ParagraphCut(q("a<br>b<br>c"), q("eol"), q("none")), 0);
    // Same layout as the "aaa" case, so the same 5. Each "İ" takes two characters when lowered, so
    // a position taken from a lowered copy would come out 3 too high.
    EXPECT_EQ(ParagraphCut(q("İİİ<br>bbb keyword ccc<br>ddd"), q("eol"), q("keyword")), 5);
    EXPECT_EQ(ParagraphCut(q("a<br>bbbbbbbbbb Kİ<br>c"), q("eol"), q("kİ|zz")), 20);
}

TEST(TextUtils, HexAndPercentDecoding)
{
    // Exactly two hex digits in either case are accepted. Failure is -1 because 0 is the valid
    // value of "00".
    const struct {
        const char* digits;
        int expected;
    } hex[] = { { "41", 65 }, { "4a", 74 }, { "FF", 255 }, { "00", 0 }, { "g1", -1 }, { "A", -1 }, { "", -1 },
        { "123", -1 } };
    for (const auto& c : hex)
        EXPECT_EQ(HexToByte(q(c.digits)), c.expected) << c.digits;

    // Codes are read as cp1252, which is why 80 gives "€". A control code, a pair that is not hex
    // and a "%" at the end stay as written.
    const TextCase percent[] = {
        { "a%41b", "aAb" },
        { "x%zz", "x%zz" },
        { "%2541", "A" }, // a decoded "%" is decoded again
        { "%01x", "%01x" },
        { "100%", "100%" },
        { "%E9t%E9", "été" },
        { "%80", "€" },
    };
    for (const TextCase& c : percent)
        EXPECT_EQ(PercentDecode(q(c.input)), q(c.expected)) << c.input;

    // Carriage return and line feed become one blank each, hence two in the first row. In "%4a%4A"
    // the upper-case form lets a round run, which replaces the first match in any case and leaves
    // "J%4A"; the next round gives "JJ".
    const TextCase form[] = {
        { "a+b%0D%0Ac", "a b  c" }, { "%41%42", "AB" }, { "# insert", "#+insert" },
        { "%2530", "0" }, // "%" decoded at code 37 joins "30", decoded later at code 48
        { "%2520", "%20" }, // ... but code 32 has already passed
        { "%4a", "%4a" }, // only upper-case digits are looked for
        { "%4a%4A", "JJ" }, // ... yet each round replaces the first in any case
        { "%F5", "%F5" }, // codes above 240 stay
    };
    for (const TextCase& c : form)
        EXPECT_EQ(FormDecode(q(c.input)), q(c.expected)) << c.input;
}

TEST(TextUtils, MarkupHelpers)
{
    // An "&" that already begins "&amp;" must not be escaped again, and text without a link is
    // left alone.
    const TextCase amp[] = {
        { "http://x?a=1&b=2", "http://x?a=1&amp;b=2" }, { "http://x?a=1&amp;b=2", "http://x?a=1&amp;b=2" },
        { "no link a&b", "no link a&b" }, { "http://x?a&amp;b&c", "http://x?a&amp;b&amp;c" },
        { "HTTP://x?a&b&c", "HTTP://x?a&amp;b&c" }, // one at most
    };
    for (const TextCase& c : amp)
        EXPECT_EQ(EscapeAmpersand(q(c.input)), q(c.expected)) << c.input;

    // The value ends at the first blank, even inside quotes, or at ">". Blanks around "=" are
    // skipped and the quotes dropped.
    const TextCase attr[] = {
        { "href=\"page.htm\" target", "page.htm" },
        { "href='a b'", "a" },
        { "width=100>", "100" },
        { "noequals", "" },
        { "a = b c", "b" },
    };
    for (const TextCase& c : attr)
        EXPECT_EQ(AttributeValue(q(c.input)), q(c.expected)) << c.input;

    // "<br>" leaves a blank so that words do not run together, while "<b>" leaves nothing.
    // Entities are removed, not decoded, and an unclosed "<" or "&" takes the rest of the text
    // with it.
    const TextCase strip[] = {
        { "<b>bold</b> text", "bold text" },
        { "a<br>b", "a b" },
        { "x &amp; y", "x  y" },
        { "text <unclosed", "text " },
        { "a&b", "a" },
        { "plain", "plain" },
    };
    for (const TextCase& c : strip)
        EXPECT_EQ(StripMarkup(q(c.input)), q(c.expected)) << c.input;
}

TEST(TextUtils, TextForms)
{
    // Outer blanks are trimmed before the suffix is added; text that is not a number is returned
    // without one.
    const TextCase ordinals[] = {
        { "12", "12th" },
        { "112", "112nd" },
        { "1", "1st" },
        { " 3 ", "3rd" },
        { "11", "11th" },
        { "13", "13th" },
        { "20", "20th" },
        { "21", "21st" },
        { "x", "x" },
        { "", "" },
    };
    for (const TextCase& c : ordinals)
        EXPECT_EQ(WithOrdinalSuffix(q(c.input)), q(c.expected)) << c.input;

    // A rating that has no word gives an empty text, yet 25 is taken as two and a half and not as
    // out of range.
    const struct {
        double rating;
        const char* word;
    } ratings[] = { { 0, "zero" }, { 0.5, "half" }, { 1.5, "onehalf" }, { 5, "five" }, { 25, "twohalf" },
        { 0.3, "" }, { 6, "" } };
    for (const auto& c : ratings)
        EXPECT_EQ(RatingWord(c.rating), q(c.word)) << c.rating;

    // At most one zero is added after the point, and a missing whole part becomes 0. A price
    // without a point gets no decimals, and a value that is not a number comes back without "$".
    const struct {
        QVariant value;
        QVariant expected;
    } prices[] = { { q("5.5"), q("$5.50") }, { q(".5"), q("$0.50") }, { q("5"), q("$5") },
        { 5.5, q("$5.50") }, { q("abc"), q("abc") }, { q("12.25"), q("$12.25") }, { q("5."), q("$5.0") } };
    for (const auto& c : prices)
        EXPECT_EQ(PriceText(c.value), c.expected) << c.value.toString().toStdString();

    // The last comma turns into " and ", and the blank that followed it stays, hence the two
    // blanks before "plums". A comma or point at the end is replaced by the closing point.
    const TextCase lists[] = {
        { "apples, pears, plums,", "apples, pears and  plums." },
        { "a ,b ,c .", "a,b and c." },
        { "one", "one." },
        { "a,,b", "a and  b." },
    };
    for (const TextCase& c : lists)
        EXPECT_EQ(TidyList(q(c.input)), q(c.expected)) << c.input;
}

TEST(TextUtils, PickRandomChoices)
{
    FakeClock clock(QDateTime(QDate(2026, 12, 21), QTime(8, 0, 0), QTimeZone("Europe/Berlin")));
    for (int second = 0; second < 60; ++second) {
        clock.set(clock.local(2026, 12, 21, 8, 0, second));
        // Either word is accepted at every second of the minute: the test fixes the possible
        // results, not which second leads to which.
        const QString picked = PickRandomChoices(q("Good (--morning|day--)!"));
        EXPECT_TRUE(picked == q("Good morning!") || picked == q("Good day!")) << picked.toStdString();
    }
    // Groups are resolved independently, and one with a single choice always gives it. An opening
    // mark without its closing one is plain text.
    EXPECT_EQ(PickRandomChoices(q("(--a--) and (--b--)")), q("a and b"));
    EXPECT_EQ(PickRandomChoices(q("no groups (-- here")), q("no groups (-- here"));
    EXPECT_EQ(PickRandomChoices(q("x(--|y--)z")), q("xz"));
}

TEST(TextUtils, ApplyRules)
{
    // Rules are parted by commas and run in order on the result so far; "|" leads to the argument,
    // and in replace ";" parts old from new. The last row first removes "price ", leaving "12",
    // which then passes ">|10". A failed test empties the value, and an unknown rule leaves only
    // the trimming.
    const struct {
        const char* value;
        const char* rules;
        const char* expected;
    } cases[] = {
        { "abc123", "numonlyand|b", "b 123" },
        { "a-b-c", "replace|-;+", "a+b+c" },
        { "hello", "yesifhas|ell", "yes" },
        { "12x", "numonly", "" },
        { "12", "numonly", "12" },
        { "abcdef", "maxlen|5", "" },
        { "abc", "minlen|5", "" },
        { "abc", "musthave|z", "" },
        { "7", ">|5", "7" },
        { "3", ">|5", "" },
        { "3", "<|5", "3" },
        { " x ", "unknown|1", "x" },
        { "price 12", "replace|price ;,>|10", "12" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplyRules(q(c.value), q(c.rules)), q(c.expected)) << c.value << " " << c.rules;
}

TEST(TextUtils, DatesFromTexts)
{
    FakeClock clock(QDateTime(QDate(2026, 12, 21), QTime(8, 0, 0), QTimeZone("Europe/Berlin")));
    // 12 AM is hour 0 and 12 PM stays 12; without a marker the hour is taken on the 24-hour clock.
    // The date comes from the clock set above.
    const struct {
        const char* hour;
        const char* minute;
        const char* ampm;
        QTime expected;
    } times[] = { { "7", "30", "PM", QTime(19, 30) }, { "12", "05", "AM", QTime(0, 5) },
        { "12", "05", "pm", QTime(12, 5) }, { " 9 ", " 5 ", "", QTime(9, 5) } };
    for (const auto& c : times)
        EXPECT_EQ(TodayAtTime(q(c.hour), q(c.minute), q(c.ampm)),
            clock.local(2026, 12, 21, c.expected.hour(), c.expected.minute()));
    // Unreadable text and an hour out of range both raise an error; neither falls back to some
    // default time.
    EXPECT_THROW(TodayAtTime(q("x"), q("1"), q("AM")), AppError);
    EXPECT_THROW(TodayAtTime(q("25"), q("1"), q("")), AppError);

    // The first colon parts the date from the time, whose own colons follow it; both date orders
    // are read.
    EXPECT_EQ(DateFromText(q("12/21/2026:7:30:00 PM")), clock.local(2026, 12, 21, 19, 30));
    EXPECT_EQ(DateFromText(q("2026-12-24:06:15:00")), clock.local(2026, 12, 24, 6, 15));
    EXPECT_THROW(DateFromText(q("garbage")), AppError);
    EXPECT_EQ(WaitSeconds(0), q("ok"));
}

TEST(TextUtils, ProcessRunningSeesRealProcesses)
{
    // The test program's own name is one that is certain to be running, and a fresh UUID one that
    // is not.
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_TRUE(ProcessRunning(self));
    EXPECT_TRUE(ProcessRunning(self.toUpper()));
    EXPECT_FALSE(ProcessRunning(QUuid::createUuid().toString(QUuid::WithoutBraces)));

    QProcess child;
    child.start(QStringLiteral("/bin/sleep"), { QStringLiteral("30") });
    // Looking before the child has started could miss it, and without a child the check below
    // would mean nothing, so the test stops here.
    ASSERT_TRUE(child.waitForStarted(10000));
    EXPECT_TRUE(ProcessRunning(QStringLiteral("sleep")));
    // The child would sleep for 30 seconds; it is killed and waited for so that none is left
    // running when the QProcess is destroyed.
    child.kill();
    child.waitForFinished(10000);
}

TEST(TextUtils, OpenProgramFile)
{
    const SupportAddressSet address;
    TempProgramFolder folder;
    RecordingUiPort ui;
    // The file does not exist yet, so the call returns an empty path, shows one message and asks
    // for the program to end.
    EXPECT_TRUE(OpenProgramFile(q("datalang.txt")).isEmpty());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.first(),
        q("A file called ") + folder.path()
            + q("/datalang.txt could not be found and is needed in order to run Solvane. If you didn't "
                "delete "
                "that file, please contact help@example.org and explain how it happened. The program "
                "will now terminate."));
    // The request to end is only recorded, which lets the test carry on past it.
    EXPECT_EQ(ui.endAtOnceCodes, QList<int>({ kEndAtOnceExitCode }));

    folder.write(q("datalang.txt"), "x");
    EXPECT_EQ(OpenProgramFile(q("datalang.txt")), folder.path() + q("/datalang.txt"));
    // Recorded messages add up over the test, so a count still at 1 shows that the successful call
    // said nothing.
    EXPECT_EQ(ui.messages.size(), 1);
}

TEST(TextUtils, InsertSortedKeepsDescendingOrder)
{
    QStringList list;
    // The part before the separator is compared as a number: 10 goes before 7, though as text it
    // would sort after it. Equal keys keep their order of insertion ("5|a" before "5|d"), and a
    // key that is not a number goes last.
    for (const char* item : { "5|a", "10|b", "7|c", "5|d", "1|e", "x|f" })
        InsertSorted(list, q("|"), q(item));
    EXPECT_EQ(list, QStringList({ q("10|b"), q("7|c"), q("5|a"), q("5|d"), q("1|e"), q("x|f") }));
}

}
