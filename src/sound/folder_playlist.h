#pragma once

#include <QString>
#include <QStringList>

// Folder playlists: the sound files of a slot's folder, played in random order.

// Reports of corrupt files a run tolerates before folder playlists give up for the run.
constexpr int kPlaylistErrorLimit = 25;

// Fills ListeMP3 with the names of the sound files (".mp3", ".wav", ".mid", ".wma" in any case)
// of slot CurrentAlarm's playlist folder, in name order, and remembers the folder. A folder that
// cannot be opened applies the default sound. True when the list holds an entry afterwards.
bool PreparerListe(int CurrentAlarm);

// The folder whose files ListeMP3 names (set by PreparerListe).
QString playlistFolder();

// The pick of a folder playlist for CurrentSlot: a random file of the list that is neither known
// corrupt nor missing goes to the file player and AlarmState becomes 1. When the error limit is
// reached, the folder has no sound file, or every entry was tried, the default sound plays
// (once).
void playFolderPlaylist();

// The full path of an entry of the folder: one "/" between them, whether or not the folder
// ends with one (or with "\").
QString playlistCandidate(const QString& folder, const QString& name);
