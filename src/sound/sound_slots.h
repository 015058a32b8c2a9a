#pragma once

#include <QString>

// The sound kinds a slot can hold, compared exactly with the slot's trimmed kind.
namespace SoundKind {
inline const QString Preset = QStringLiteral("Preset");
inline const QString SingleFile = QStringLiteral("Play a single MP3 or WAV, WMA, etc");
inline const QString FolderPlaylist = QStringLiteral("Playlist: Specify folder and play its files randomly");
inline const QString Radio = QStringLiteral("Start Internet Radio Station");
inline const QString MusicCD = QStringLiteral("Start Music CD");
inline const QString RandomCD = QStringLiteral("Play Random tracks from music CD");
inline const QString PlaylistFile = QStringLiteral("Playlist");
}

// A fixed-length text of the settings record as the sound side reads it: NULs of a never
// written field become blanks, and the blanks around it go.
QString trimmedSetting(const QString& field);

// The slot index the record is read with: 0..6, and 7 (a silent reminder) reads slot 2.
// Anything else is error 9 (subscript out of range).
int slotIndex(int slot);

// The trimmed kind, preset file, single file, playlist folder and radio address of a slot.
QString slotKind(int slot);
QString slotPresetFile(int slot);
QString slotSingleFile(int slot);
QString slotRadioAddress(int slot);

// The files supplied with the program, in the program folder.
QString defaultSoundPath(); // the default preset, "SND-Extreme - tada.mp3"
QString midiFallbackPath(); // the file player's own fallback, "SND-Extreme - tada.mid"
QString silenceSoundPath(); // "silence.mp3"
