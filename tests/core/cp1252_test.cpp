/*
 * Checks the two text encodings: plain Windows-1252, which loses what it cannot hold, and stored
 * text, which switches to UTF-8 for such characters. Most tables run in both directions, since
 * what is written must read back unchanged.
 */
#include "core/cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, RoundTripsEveryDefinedByte)
{
    // All 256 values take part, so the few bytes Windows-1252 leaves undefined, such as 0x81, must
    // survive the round trip too.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    EXPECT_EQ(toCp1252(fromCp1252(all)), all);
}

TEST(Cp1252, MapsTheWindowsRangeAndTheMarkers)
{
    struct Case {
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        { QByteArray("\x80"), QString(QChar(0x20AC)) }, // euro sign
        { QByteArray("\x95"), QString(QChar(0x2022)) }, // bullet
        { QByteArray("\xa7"), QString(QChar(0x00A7)) }, // section sign
        { QByteArray("\xb6"), QString(QChar(0x00B6)) }, // pilcrow
        { QByteArray("caf\xe9"), QStringLiteral("caf\u00e9") },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fromCp1252(c.bytes), c.text);
        EXPECT_EQ(toCp1252(c.text), c.bytes);
    }
}

TEST(Cp1252, UnrepresentableCharactersBecomeQuestionMarks)
{
    // One character becomes one question mark, not one for each of its UTF-8 bytes.
    EXPECT_EQ(toCp1252(QStringLiteral("a\u4e2db")), QByteArray("a?b"));
}

TEST(StoredText, Windows1252WhereItFitsUtf8ElseAndEachReadsBack)
{
    struct Case {
        const char* name;
        QString text;
        QByteArray bytes;
    };
    // One character outside Windows-1252 turns the whole text into UTF-8, so the é beside a
    // Cyrillic letter takes two bytes. C3 A9 is also valid UTF-8 for é, but é alone would have
    // been stored as E9, so the reader must take the pair as two characters.
    const Case cases[] = {
        { "ASCII stays byte for byte", QStringLiteral(" #Heures = 7 #x = C:/a b"),
            QByteArray(" #Heures = 7 #x = C:/a b") },
        { "Western text stays Windows-1252", QString::fromUtf8("R\u00e9veil \u20ac \u00a7\u00b6"),
            QByteArray("R\xe9veil \x80 \xa7\xb6") },
        { "a text that only looks like UTF-8 stays Windows-1252", QString::fromUtf8("\u00c3\u00a9"),
            QByteArray("\xc3\xa9") },
        { "a Polish home folder", QString::fromUtf8("/home/h\u0142"), QByteArray("/home/h\xc5\x82") },
        { "mixed Western and Cyrillic", QString::fromUtf8("caf\u00e9 \u0436"),
            QByteArray("caf\xc3\xa9 \xd0\xb6") },
        { "outside the basic plane", QString::fromUtf8("\U0001F381"), QByteArray("\xf0\x9f\x8e\x81") },
        { "a byte-order mark is kept", QString(QChar(0xFEFF)) + QChar(0x0436),
            QByteArray("\xef\xbb\xbf\xd0\xb6") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toStoredText(c.text), c.bytes);
        EXPECT_EQ(fromStoredText(c.bytes), c.text);
    }
}

TEST(StoredText, BytesThatAreNotUtf8ReadAsWindows1252)
{
    // Files written before: Windows-1252, which is rarely valid UTF-8.
    EXPECT_EQ(fromStoredText(QByteArray("caf\xe9 \x80")), QString::fromUtf8("caf\u00e9 \u20ac"));
    // A UTF-8 text cut inside a character.
    EXPECT_EQ(fromStoredText(QByteArray("\xd0\xb6\xd0")), fromCp1252(QByteArray("\xd0\xb6\xd0")));
}
