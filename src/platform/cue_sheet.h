#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The data files a cue sheet names ("FILE <name> <type>" lines), checked before the image is
// opened: every one must be a plain file name in the cue sheet's own folder, so that a cue sheet
// cannot make the program read anything else.
namespace CueSheet {

// The names of the FILE lines, in order (quoted or not, as written).
QStringList fileNames(const QByteArray& text);

// True when every FILE line names an existing file of `folder` by a plain name (no folder part,
// not "." or "..", not a link out of the folder) and there is at least one. *why says which
// line is refused.
bool check(const QByteArray& text, const QString& folder, QString* why = nullptr);

// Reads and checks the cue sheet at path (at most 1 MB is read).
bool checkFile(const QString& path, QString* why = nullptr);

}
