#pragma once

#include <QString>
#include <QStringList>

// Playlist files "<name>.svp" of the program folder: one full file path per line, CR LF ended,
// in the order the files were added.
namespace PlaylistFile {

// Longest playlist name kept; a longer one is cut after telling the user.
constexpr int kMaxNameLength = 30;

inline const QString kNamePrompt
    = QStringLiteral("Please type a name for a new playlist -- max 25 characters.");
inline const QString kNameTitle = QStringLiteral("New Playlist");
inline const QString kTooLong = QStringLiteral("Name was too long, therefore it was truncated");
inline const QString kExists = QStringLiteral("Name already exists, please use a different name");
inline const QString kInvalidName = QStringLiteral(
    "A playlist name cannot contain \"/\" or \"\\\", start with a dot or hold control characters. "
    "Please use a different name.");

// Line breaks become blanks, every "<...>" part one blank (a "<" without a later ">" ends the
// text there), double blanks collapse, and the blanks around go. text receives the result too.
QString StripTags(QString& text);

// Whether a (stripped) name can be a file of the program folder: not empty, no "/" or "\",
// no leading dot (so neither "." nor ".."), no control characters.
bool isValidName(const QString& name);

// The answer to a name typed for a new playlist, given the names already listed.
struct NewName {
    QString name; // the name to add and select; empty when nothing is added
    QStringList messages; // what to tell the user, in order
};
NewName newPlaylistName(const QString& typed, const QStringList& existing);

// The file of a playlist name: the program folder, "/", StripTags(name) and ".svp". Empty when
// the name is not valid, so no name can lead out of the program folder.
QString pathFor(const QString& name);

// Writes the entries, replacing the file atomically. False with *error set when the name is
// invalid or the file cannot be written; the previous file is then kept.
bool SavePL(const QString& name, const QStringList& entries, QString* error = nullptr);

// Reads a playlist file: its non-empty lines, at most kMaxEntries of them.
constexpr int kMaxEntries = 10000;
QStringList read(const QString& path);
QStringList parse(const QByteArray& bytes);

}
