/*
 * Turns the "SND-" files of a folder into labelled rows and finds the row that belongs to a stored
 * path. Both directions build labels with the same function, so a stored path can be matched by
 * its label.
 */
#include "sound/preset_rows.h"

#include "sound/file_player.h"
#include "sound/sound_slots.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

QString TrimPreset(QString& val)
{
    // The search starts at index 1, so a leading dot does not empty the name. "SND-Bell.wav" is
    // cut to "SND-Bell", then to "Bell".
    const qsizetype dot = val.indexOf(QLatin1Char('.'), 1);
    if (dot > 0)
        val.truncate(dot);
    const qsizetype snd = val.indexOf(QLatin1String("SND-"));
    val = (snd >= 0 ? val.mid(snd + 4) : val).trimmed();
    return val;
}

QString presetRowText(const QString& path)
{
    // A local copy is needed because TrimPreset changes its argument.
    QString name = JustName(trimmedSetting(path));
    return TrimPreset(name);
}

QList<PresetRow> presetRows(const QString& folder)
{
    QList<PresetRow> rows;
    const QDir dir(folder);
    const QStringList names = dir.entryList({ QStringLiteral("SND-*.*") }, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        // The MIDI copy of a sound that is also there as a recording is the file player's
        // fallback, not a sound of its own: the sound is listed once.
        const QFileInfo file(name);
        if (file.suffix().compare(QLatin1String("mid"), Qt::CaseInsensitive) == 0
            && std::any_of(names.begin(), names.end(), [&](const QString& other) {
                   return other != name && QFileInfo(other).completeBaseName() == file.completeBaseName();
               }))
            continue;
        rows.append({ presetRowText(name), dir.filePath(name) });
    }
    return rows;
}

int presetRowFor(const QString& path, const QList<PresetRow>& rows)
{
    const QString wanted = trimmedSetting(path);
    if (wanted.isEmpty())
        return -1;
    // The exact file is looked for among all rows first, since labels may repeat.
    const QString absolute = QFileInfo(wanted).absoluteFilePath();
    for (int i = 0; i < rows.size(); ++i) {
        if (QFileInfo(rows.at(i).path).absoluteFilePath() == absolute)
            return i;
    }
    // A path in another folder or with another extension still finds its row by label; the first
    // match wins.
    const QString text = presetRowText(wanted);
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).text == text)
            return i;
    }
    return -1;
}
