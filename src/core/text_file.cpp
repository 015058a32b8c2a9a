#include "core/text_file.h"

#include "core/app_error.h"
#include "core/cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>

#include <unistd.h>

int errorNumberForErrno(int err)
{
    switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ErrorNumber::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return ErrorNumber::PathFileAccess;
    case ENOMEM:
        return ErrorNumber::OutOfMemory;
    case ENOENT:
        return ErrorNumber::FileNotFound;
    // An errno of 0, left when a call failed without setting one, also ends up here as an access
    // error.
    default:
        return ErrorNumber::PathFileAccess;
    }
}

namespace TextFile {

namespace {
    [[noreturn]] void fail(const QString& path, const QString& what)
    {
        // errno is copied first, because building the message may allocate and change it.
        const int err = errno;
        throw AppError(errorNumberForErrno(err), QStringLiteral("%1: %2").arg(path, what));
    }
}

QStringList readLines(const QString& path, bool* exists, qint64 maxBytes, bool* truncated)
{
    if (truncated)
        *truncated = false;
    QFile file(path);
    if (!file.exists()) {
        if (exists)
            *exists = false;
        return {};
    }
    if (exists)
        *exists = true;
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        fail(path, file.errorString());
    // read(n) sets aside n bytes first: ask for no more than the file holds.
    QByteArray bytes = maxBytes < 0 ? file.readAll() : file.read(qMin(maxBytes + 1, file.size() + 1));
    // One byte more than maxBytes was asked for, so a longer file shows itself: with a limit of
    // 10, an 11-byte file yields 11 bytes and is cut, while a 10-byte file passes whole.
    if (maxBytes >= 0 && bytes.size() > maxBytes) {
        bytes.truncate(maxBytes);
        // The cut goes back to the last line end of either kind, and with none nothing is kept.
        const qsizetype end = qMax(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r'));
        bytes.truncate(end < 0 ? 0 : end + 1);
        if (truncated)
            *truncated = true;
    }
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            lines.append(fromStoredText(bytes.mid(start, i - start)));
            // CR LF is stepped over as one ending, otherwise it would add an empty line.
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < bytes.size())
        lines.append(fromStoredText(bytes.mid(start)));
    return lines;
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    errno = 0;
    // Unbuffered, so that a full disk shows in the write itself; every step is checked before
    // the commit replaces the previous file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(path, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0) {
        // A short write may leave errno at 0, which is then reported as a full disk. The cause is
        // saved and restored because cancelWriting can overwrite it.
        const int err = errno ? errno : ENOSPC;
        const QString what = file.errorString();
        file.cancelWriting();
        errno = err;
        fail(path, what);
    }
    if (!file.commit())
        fail(path, file.errorString());
    if (QFileInfo(path).size() != bytes.size()) {
        errno = ENOSPC;
        fail(path, QStringLiteral("the file holds fewer bytes than were written"));
    }
}

void writeLines(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += toStoredText(line);
        bytes += "\r\n";
    }
    writeBytes(path, bytes);
}

void appendLine(const QString& path, const QString& line)
{
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        fail(path, file.errorString());
    const QByteArray bytes = toStoredText(line) + "\r\n";
    if (file.write(bytes) != bytes.size())
        fail(path, file.errorString());
}

// Splits each name at its last dot: "news.ini.Ab12Cd" is removed when "news.ini" is in names,
// since the rest is six letters or digits. A file that cannot be removed is left out of the
// result.
QStringList removeInterruptedSaves(const QString& folder, const QStringList& names)
{
    static const QRegularExpression suffix(QStringLiteral("^[A-Za-z0-9]{6}$"));
    QStringList removed;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot <= 0 || !names.contains(name.left(dot)) || !suffix.match(name.mid(dot + 1)).hasMatch())
            continue;
        if (QFile::remove(dir.filePath(name)))
            removed.append(name);
    }
    return removed;
}

bool exists(const QString& path)
{
    return QFileInfo(path).isFile();
}

// A folder also gives -1, as only regular files are measured.
qint64 size(const QString& path)
{
    QFileInfo info(path);
    return info.isFile() ? info.size() : -1;
}

bool takenByNonFile(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isFile();
}

namespace {
    bool sameBytes(const QString& a, const QString& b)
    {
        QFile fa(a);
        QFile fb(b);
        if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
            return false;
        constexpr qint64 kPiece = 64 * 1024;
        while (!fa.atEnd()) {
            if (fa.read(kPiece) != fb.read(kPiece))
                return false;
        }
        return fb.atEnd();
    }
}

QString keepCopy(const QString& path, const QString& tag)
{
    constexpr int kNames = 1000;
    for (int n = 1; n <= kNames; ++n) {
        const QString copy
            = path + QLatin1Char('.') + tag + (n > 1 ? QStringLiteral("-%1").arg(n) : QString());
        const QFileInfo info(copy);
        if (info.exists() || info.isSymLink()) {
            if (info.isFile() && sameBytes(path, copy))
                return copy;
            continue;
        }
        if (QFile::copy(path, copy) || QFile::rename(path, copy))
            return copy;
        return {};
    }
    return {};
}

}
