#pragma once

// A BIN/CUE audio CD image written by a test: raw 2352-byte sectors of 16-bit little-endian
// stereo PCM at 44.1 kHz, one "TRACK nn AUDIO / INDEX 01 mm:ss:ff" per track (or MODE1/2352 for
// a data track).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <cmath>

namespace cd_test {

constexpr int kSectorBytes = 2352;

struct Track {
    QByteArray pcm; // the track's samples (padded to whole sectors), or data bytes
    bool data = false;
};

// Stereo 16-bit PCM of a sine tone.
inline QByteArray tone(double seconds, double hz, double amplitude = 12000)
{
    const int frames = int(seconds * 44100);
    QByteArray pcm(frames * 4, Qt::Uninitialized);
    auto* s = reinterpret_cast<qint16*>(pcm.data());
    for (int i = 0; i < frames; ++i) {
        const auto v = qint16(amplitude * std::sin(2 * M_PI * hz * i / 44100.0));
        s[2 * i] = v;
        s[2 * i + 1] = v;
    }
    return pcm;
}

inline QString msf(qint64 sector)
{
    return QStringLiteral("%1:%2:%3")
        .arg(sector / 4500, 2, 10, QLatin1Char('0'))
        .arg((sector / 75) % 60, 2, 10, QLatin1Char('0'))
        .arg(sector % 75, 2, 10, QLatin1Char('0'));
}

// Writes <name>.bin and <name>.cue into dir; the cue sheet's path.
inline QString writeImage(
    const QString& dir, const QList<Track>& tracks, const QString& name = QStringLiteral("disc"))
{
    QByteArray bin;
    QByteArray cue = "FILE \"" + name.toUtf8() + ".bin\" BINARY\r\n";
    for (int i = 0; i < tracks.size(); ++i) {
        QByteArray bytes = tracks[i].pcm;
        if (bytes.size() % kSectorBytes)
            bytes.append(QByteArray(kSectorBytes - bytes.size() % kSectorBytes, '\0'));
        cue += QStringLiteral("  TRACK %1 %2\r\n    INDEX 01 %3\r\n")
                   .arg(i + 1, 2, 10, QLatin1Char('0'))
                   .arg(tracks[i].data ? QStringLiteral("MODE1/2352") : QStringLiteral("AUDIO"))
                   .arg(msf(bin.size() / kSectorBytes))
                   .toUtf8();
        bin += bytes;
    }
    QFile b(QDir(dir).filePath(name + QStringLiteral(".bin")));
    b.open(QIODevice::WriteOnly);
    b.write(bin);
    QFile c(QDir(dir).filePath(name + QStringLiteral(".cue")));
    c.open(QIODevice::WriteOnly);
    c.write(cue);
    return c.fileName();
}

} // namespace cd_test
