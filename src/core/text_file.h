#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Plain text files of the program folder: cp1252, lines ending in CR LF.
// Writers replace the whole file atomically (QSaveFile); failures throw AppError with the
// number the error reporter expects (61 disk full, 75 access refused, ...).
namespace TextFile {

// Reads every line; a missing file reads as no lines. CR LF, LF and a lone CR all end a line;
// a last line without an ending counts, an empty file has no lines. With maxBytes, at most that
// much is read: the partial last line of a longer file is dropped and *truncated is set.
QStringList readLines(
    const QString& path, bool* exists = nullptr, qint64 maxBytes = -1, bool* truncated = nullptr);

// Writes each line followed by CR LF.
void writeLines(const QString& path, const QStringList& lines);
// The same, for another program that takes the file away as soon as it appears: written in
// place and not read back, since it may be gone already.
void writeLinesToBeTaken(const QString& path, const QStringList& lines);
// Appends one line followed by CR LF (the file is created when missing).
void appendLine(const QString& path, const QString& line);
// Writes raw bytes atomically.
void writeBytes(const QString& path, const QByteArray& bytes);

// Removes what interrupted saves of the named files left in folder: "<name>.XXXXXX", the
// temporary file a save writes before it replaces the file. Returns the names removed.
QStringList removeInterruptedSaves(const QString& folder, const QStringList& names);

bool exists(const QString& path); // a file (not a folder) has the name
qint64 size(const QString& path); // -1 when missing
// True when something that is not a file (a folder, a device) has the name: no file can be read
// or written there.
bool takenByNonFile(const QString& path);

// Keeps a copy of the file beside it, as "<path>.<tag>", or "<path>.<tag>-2", "-3"... so that no
// copy kept earlier is replaced; an earlier copy with the same bytes serves again. When no copy
// can be written (a full disk), the file itself is moved to that name. Returns the copy's path,
// or an empty text when the file could be neither copied nor moved.
QString keepCopy(const QString& path, const QString& tag);

}
