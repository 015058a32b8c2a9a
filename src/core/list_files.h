#pragma once

#include <QString>
#include <QStringList>

#include <array>

struct AppState;

// The list files kept beside the settings: "selpap.txt", "selprog.txt", "weekly.ini",
// "reminders.txt", and the supplied catalogue "data-cat.txt".
namespace ListFiles {

// Files larger than these are read only up to the limit (whole lines); nothing the program
// writes comes near them.
constexpr qint64 kListReadLimit = 4 * 1024 * 1024;
constexpr qint64 kCatalogueReadLimit = 32 * 1024 * 1024;

// Reads at most maxBytes of a text file (cp1252; CR LF, LF or CR end a line). When the file is
// longer, the partial last line is dropped and *truncated is set. A missing file gives no lines.
QStringList readLinesLimited(const QString& path, qint64 maxBytes, bool* truncated = nullptr);

// An entry is written and loaded only when it sorts after "!" (not empty, not starting with a
// blank or a control character).
bool isListEntry(const QString& entry);

// Writes the entries that qualify, in order. An empty list leaves the file as it was.
void writeEntryList(const QString& path, const QStringList& entries);
// The qualifying lines of the file, each once (first copy kept). A missing file gives none.
QStringList readEntryList(const QString& path);

// "weekly.ini": per weekday 1..7, two texts, two Integers (" 0 " form) and two empty lines.
void writeWeekly(const QString& path, const AppState& state);
// Reads the groups back. A line past the file's end reads as "0", an empty line as "1".
void readWeekly(const QStringList& lines, AppState& state);
// How Integers are printed to text files: sign position ("-" or blank), digits, blank.
QString printedInteger(qint64 v);

// "reminders.txt": the state's AlSetRem, one line each, with the lines kept from the file that
// are not reminders back in their place (before the reminder line they preceded; at the end
// when the list has grown shorter).
void writeReminders(const QString& path, const AppState& state);

}
