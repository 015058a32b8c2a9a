#pragma once

#include "core/cp1252.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Shared set-up of the fuzz programs: one QCoreApplication, and a private program folder
// ($XDG_DATA_HOME/solvane in a temporary folder) that lives as long as the process.
namespace Fuzz {

inline QString& programFolder()
{
    static QString folder;
    return folder;
}

inline void initialize(int* argc, char*** argv)
{
    // In memory where the system has it: every save syncs its files to disk.
    const bool shm
        = QFileInfo(QStringLiteral("/dev/shm")).isDir() && QFileInfo(QStringLiteral("/dev/shm")).isWritable();
    static QTemporaryDir data(shm ? QStringLiteral("/dev/shm/solvane-fuzz-XXXXXX")
                                  : QDir::tempPath() + QStringLiteral("/solvane-fuzz-XXXXXX"));
    if (!data.isValid()) {
        std::fprintf(stderr, "fuzz: no temporary folder\n");
        std::abort();
    }
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (data.path() + QStringLiteral("/config")).toLocal8Bit());
    programFolder() = data.path() + QStringLiteral("/solvane");
    QDir().mkpath(programFolder());
    static QCoreApplication app(*argc, *argv);
}

inline QString file(const QString& name)
{
    return programFolder() + QLatin1Char('/') + name;
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", qPrintable(path));
        std::abort();
    }
}

// A failed property: print what differed and stop, so that libFuzzer keeps the input.
[[noreturn]] inline void fail(const char* what, const QString& detail = QString())
{
    std::fprintf(stderr, "fuzz check failed: %s\n%s\n", what, qPrintable(detail));
    std::abort();
}

inline void check(bool ok, const char* what, const QString& detail = QString())
{
    if (!ok)
        fail(what, detail);
}

// Text as the program meets it: the bytes of a file read as cp1252 (the usual way), or raw
// UTF-16 units (text that reached the program some other way: typed, pasted, from Qt).
inline QString text(const std::string& bytes, bool utf16)
{
    if (!utf16)
        return fromCp1252(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    QString out;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        out.append(QChar(static_cast<char16_t>(
            static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8))));
    return out;
}

inline QString consumeText(FuzzedDataProvider& in, bool utf16, size_t maxBytes = 4096)
{
    return text(in.ConsumeRandomLengthString(maxBytes), utf16);
}

inline QString show(const QString& s)
{
    return QString::fromLatin1(s.toUtf8().toPercentEncoding(" #=_"));
}

// Where two texts part, with a little of each around it.
inline QString difference(const QString& a, const QString& b)
{
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    const qsizetype from = qMax<qsizetype>(0, i - 60);
    return QStringLiteral("at %1:\n  %2\n  %3").arg(i).arg(show(a.mid(from, 120)), show(b.mid(from, 120)));
}

}
