/*
 * Checks how numbers are read from the start of a text, how blanks are trimmed, and how dates and
 * times map to a day count with a fraction.
 */
#include "core/number_text.h"
#include "core/ole_date.h"

#include <gtest/gtest.h>

TEST(NumberText, LeadingNumberAndWholeNumber)
{
    struct Case {
        const char* text;
        double leading;
        qint64 whole;
    };
    // Reading stops at the first character that does not fit, so "1e" gives 1. Halves round to the
    // even neighbour: 2.5 gives 2, 3.5 gives 4, -3.5 gives -4. A number too large for 64 bits
    // stops at the maximum.
    const Case cases[] = {
        { "", 0, 0 },
        { "abc", 0, 0 },
        { "12abc", 12, 12 },
        { "  -3.5x", -3.5, -4 },
        { "2.5", 2.5, 2 },
        { "3.5", 3.5, 4 },
        { "055", 55, 55 },
        { "+7", 7, 7 },
        { "1e3", 1000, 1000 },
        { "1e", 1, 1 },
        { ".5", 0.5, 0 },
        { "-", 0, 0 },
        { "13 ", 13, 13 },
        { "99999999999999999999999", 1e23, std::numeric_limits<qint64>::max() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(NumberText::leadingNumber(QString::fromLatin1(c.text)), c.leading);
        EXPECT_EQ(NumberText::wholeNumber(QString::fromLatin1(c.text)), c.whole);
    }
}

TEST(NumberText, TrimsBlanksOnly)
{
    EXPECT_EQ(NumberText::trimBlanks(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    EXPECT_EQ(NumberText::trimBlanks(QStringLiteral("\ta\t")), QStringLiteral("\ta\t"));
    EXPECT_EQ(NumberText::trimBlanks(QStringLiteral("    ")), QString());
}

TEST(OleDate, TimesAndDatesRoundTrip)
{
    // A time is its share of a day, so 7:00 is 7/24.
    EXPECT_DOUBLE_EQ(OleDate::fromTime(QTime(7, 0)), 7.0 / 24.0);
    EXPECT_EQ(OleDate::time(7.0 / 24.0), QTime(7, 0));
    EXPECT_EQ(OleDate::date(0), QDate(1899, 12, 30));
    const double v = OleDate::fromDateTime(QDate(2026, 12, 21), QTime(18, 30, 15));
    EXPECT_EQ(OleDate::date(v), QDate(2026, 12, 21));
    EXPECT_EQ(OleDate::time(v), QTime(18, 30, 15));
    // Before the epoch the fraction still reads as the time of day.
    EXPECT_EQ(OleDate::time(-1.25), QTime(6, 0));
    // -1.25 is one day before day 0, with 0.25 counted forwards as 6:00.
    EXPECT_EQ(OleDate::date(-1.25), QDate(1899, 12, 29));
}
