#include "core/cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, RoundTripsEveryDefinedByte)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    EXPECT_EQ(toCp1252(fromCp1252(all)), all);
}

TEST(Cp1252, MapsTheWindowsRangeAndTheMarkers)
{
    struct Case { QByteArray bytes; QString text; };
    const Case cases[] = {
        {QByteArray("\x80"), QString(QChar(0x20AC))},          // euro sign
        {QByteArray("\x95"), QString(QChar(0x2022))},          // bullet
        {QByteArray("\xa7"), QString(QChar(0x00A7))},          // section sign
        {QByteArray("\xb6"), QString(QChar(0x00B6))},          // pilcrow
        {QByteArray("caf\xe9"), QStringLiteral("caf\u00e9")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fromCp1252(c.bytes), c.text);
        EXPECT_EQ(toCp1252(c.text), c.bytes);
    }
}

TEST(Cp1252, UnrepresentableCharactersBecomeQuestionMarks)
{
    EXPECT_EQ(toCp1252(QStringLiteral("a\u4e2db")), QByteArray("a?b"));
}
