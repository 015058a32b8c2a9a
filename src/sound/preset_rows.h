#pragma once

#include <QList>
#include <QString>

// The preset rows of the sound list: one per "SND-*.*" file of the program folder.

// The shown name of a preset file name: cut before its first "." after the first character,
// then what follows the first "SND-", trimmed. "SND-Energetic - Groovy TNT.mp3" becomes
// "Energetic - Groovy TNT". val receives the result too.
QString TrimPreset(QString& val);

// TrimPreset of the last component of a path only, so that dots in the folders
// ("~/.local/share/...", "/opt/app-1.0/") leave the name whole.
QString presetRowText(const QString& path);

struct PresetRow {
    QString text; // presetRowText(path)
    QString path; // the program folder, "/", the file name
};

// The preset rows of a folder, in name order.
QList<PresetRow> presetRows(const QString& folder);

// The row that shows the preset file `path`: the row of that very file, else (a preset kept from
// another program folder) the first row of the same shown name; -1 when none.
int presetRowFor(const QString& path, const QList<PresetRow>& rows);
