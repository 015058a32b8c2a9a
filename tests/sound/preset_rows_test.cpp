/*
 * Checks how sound files in a folder become rows of a list and how a stored path leads back to its
 * row. TrimPreset makes the text that is shown, presetRows lists a folder, and presetRowFor finds
 * the row by file name, because two files can end up with the same text.
 */
#include "sound/preset_rows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(PresetRowsTest, TrimPresetCutsAtTheFirstDotAndDropsTheMarker)
{
    // The cut comes first, then everything up to and including the marker goes: "My SND-Bell.wav"
    // becomes "My SND-Bell" and then "Bell". A dot at the very start does not cut.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        { "SND-Energetic - Groovy TNT.mp3", "Energetic - Groovy TNT" },
        { "SND-Mr. X.mp3", "Mr" },
        { "noext", "noext" },
        { ".hidden.mp3", ".hidden" },
        { "My SND-Bell.wav", "Bell" },
        { "/home/a.b/SND-x.mp3", "/home/a" }, // why rows go by file name, below
        { "", "" },
    };
    for (const auto& c : cases) {
        QString val = QString::fromLatin1(c.in);
        EXPECT_EQ(TrimPreset(val), QString::fromLatin1(c.out)) << c.in;
        EXPECT_EQ(val, QString::fromLatin1(c.out));
    }
}

TEST(PresetRowsTest, APresetInADottedProgramFolderSelectsItsOwnRow)
{
    QTemporaryDir tmp;
    const QString folder = tmp.filePath(QStringLiteral("home/u/.local/share/solvane-1.0"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Six empty files give four rows: silence.mp3 has no marker, and the .mid shares the row of
    // the .mp3 with the same name.
    for (const char* name : { "SND-Extreme - tada.mp3", "SND-Mr. X.mp3", "SND-Mr. Y.mp3",
             "SND-Smooth - Airport.mp3", "silence.mp3", "SND-Extreme - tada.mid" }) {
        QFile f(folder + QLatin1Char('/') + QString::fromLatin1(name));
        f.open(QIODevice::WriteOnly);
    }
    const QList<PresetRow> rows = presetRows(folder);
    QStringList texts;
    for (const PresetRow& r : rows)
        texts.append(r.text);
    EXPECT_EQ(texts,
        (QStringList { QStringLiteral("Extreme - tada"), QStringLiteral("Mr"), QStringLiteral("Mr"),
            QStringLiteral("Smooth - Airport") }));

    // Rows count from 0 in the order above. The two files shown as "Mr" are rows 1 and 2, so
    // matching by text would pick the wrong one for Y. A file without a row gives -1.
    const struct Case {
        QString path;
        int row;
    } cases[] = {
        { folder + QStringLiteral("/SND-Smooth - Airport.mp3"), 3 },
        { folder + QStringLiteral("/SND-Extreme - tada.mid"), 0 }, // its recording's row
        { folder + QStringLiteral("/SND-Extreme - tada.mp3"), 0 },
        { folder + QStringLiteral("/SND-Mr. Y.mp3"), 2 }, // not the first "Mr"
        { QString(folder + QStringLiteral("/SND-Mr. Y.mp3")).leftJustified(200, QLatin1Char(' ')),
            2 }, // as the record holds it
        { folder + QStringLiteral("/./SND-Mr. X.mp3"), 1 },
        { QStringLiteral("/old/place.d/SND-Smooth - Airport.mp3"), 3 }, // same name elsewhere
        { folder + QStringLiteral("/SND-Gone.mp3"), -1 },
        { QString(), -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(presetRowFor(c.path, rows), c.row);
    }
}

// The sounds supplied with the program: each listed once.
TEST(PresetRowsTest, EverySuppliedSoundIsListedOnce)
{
    const QList<PresetRow> rows = presetRows(QStringLiteral(SOLVANE_SOURCE_DIR "/data"));
    ASSERT_GE(rows.size(), 7);
    QStringList texts;
    for (const PresetRow& r : rows) {
        // Two rows with the same text could not be told apart in the list.
        EXPECT_FALSE(texts.contains(r.text)) << r.text.toStdString();
        texts << r.text;
    }
}

} // namespace
