#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cstring>

// A settings record laid out by hand, offset by offset, the way another copy of the program
// writes it; independent of the record writer under test.
class RecordBytes {
public:
    explicit RecordBytes(qsizetype size = 7300)
        : bytes(size, '\0')
    {
    }

    void int16(qsizetype at, qint16 v) { qToLittleEndian(v, bytes.data() + at); }
    void int32(qsizetype at, qint32 v) { qToLittleEndian(v, bytes.data() + at); }
    void date(qsizetype at, double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        qToLittleEndian(bits, bytes.data() + at);
    }
    // A fixed text: cut to n bytes, padded with blanks.
    void text(qsizetype at, const QByteArray& v, qsizetype n)
    {
        QByteArray padded = v.left(n);
        padded.append(QByteArray(n - padded.size(), ' '));
        std::memcpy(bytes.data() + at, padded.constData(), static_cast<size_t>(n));
    }
    void fill(qsizetype at, qsizetype n, char c)
    {
        std::memset(bytes.data() + at, c, static_cast<size_t>(n));
    }

    QByteArray bytes;
};

// n bytes of noise, the same for the same seed.
inline QByteArray noiseBytes(qsizetype n, quint32 seed)
{
    QByteArray noise(n, '\0');
    for (char& c : noise) {
        seed = seed * 1664525u + 1013904223u;
        c = char(seed >> 24);
    }
    return noise;
}
