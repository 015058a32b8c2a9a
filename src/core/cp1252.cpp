/*
 * Converts text to and from Windows-1252 one UTF-16 unit at a time, using the kHigh table for
 * 0x80..0x9F, and falls back to UTF-8 for stored texts that do not fit.
 */
#include "core/cp1252.h"

#include <QStringDecoder>

namespace {
// 0x80..0x9F; 0 marks the five bytes cp1252 leaves undefined (decoded as the C1 control).
constexpr char16_t kHigh[32] = {
    0x20AC,
    0,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0,
    0x017D,
    0,
    0,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0,
    0x017E,
    0x0178,
};

// The cp1252 byte of u, or -1 when cp1252 has none.
int cp1252Byte(char16_t u)
{
    // The undefined bytes map to themselves both ways: 0x81 reads as U+0081 and is written as
    // 0x81. U+0080 has no such place, since its byte means U+20AC, and ends as -1.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF) || (u >= 0x80 && u <= 0x9F && kHigh[u - 0x80] == 0))
        return u;
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == u)
            return 0x80 + i;
    }
    return -1;
}
}

QString fromCp1252(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0)
            text.append(QChar(kHigh[b - 0x80]));
        else
            text.append(QChar(b));
    }
    return text;
}

QByteArray toCp1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar ch : text) {
        const int b = cp1252Byte(ch.unicode());
        bytes.append(b < 0 ? '?' : static_cast<char>(b));
    }
    return bytes;
}

bool fitsCp1252(const QString& text)
{
    for (QChar ch : text) {
        if (cp1252Byte(ch.unicode()) < 0)
            return false;
    }
    return true;
}

QByteArray toStoredText(const QString& text)
{
    return fitsCp1252(text) ? toCp1252(text) : text.toUtf8();
}

QString fromStoredText(const QByteArray& bytes)
{
    bool ascii = true;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (!ascii) {
        // Stateless makes a sequence cut off at the end count as an error; ConvertInitialBom keeps
        // a leading U+FEFF in the text.
        QStringDecoder utf8(
            QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        const QString text = utf8.decode(bytes);
        // Bytes C3 A9 are valid UTF-8 for U+00E9, but that fits Windows-1252, so they are read as
        // the two characters U+00C3 and U+00A9.
        if (!utf8.hasError() && !fitsCp1252(text))
            return text;
    }
    return fromCp1252(bytes);
}
