#pragma once

#include <QString>
#include <QStringList>

// The user's own player program, and where the usual ones are installed.

// The folders looked in for a player program, in order: the absolute folders of pathEnv (a
// PATH value), then under root "usr/local/bin", "usr/bin", "snap/bin", the system's flatpak
// exports, then under home the user's flatpak exports and ".local/bin", then every
// "opt/<name>/bin" and "opt/<name>" in name order. Each folder once.
QStringList playerSearchFolders(const QString& root, const QString& home, const QString& pathEnv);
// The same for this system: "/", the home folder and PATH.
QStringList playerSearchFolders();

// The program names (and flatpak application names) of the Linux players of one kind:
// "wm" the desktop's media player, "winamp" a music player with playlists, "realplayer" a
// player of streams. Other targets have none.
QStringList playerCandidates(const QString& target);

// The full path of the first installed player of that kind: folders outer, names inner; only
// an executable file counts. Folders that are missing or cannot be read are passed over.
// "" when none was found.
QString DetectPlayer(const QString& target, const QStringList& folders);
QString DetectPlayer(const QString& target);

// Starts the player program with the file as its one argument (no shell). A replay of the same
// file while the program started last is still running starts nothing: many players open a new
// window on each start, and the alarm's replays would pile them up. Another file (the alarm
// after the silent sound, the silent sound of a stop) ends the program started last and starts
// it anew with that file, so it is heard at once.
class OutsidePlayer {
public:
    enum class Start { Started, StillPlaying, Failed };
    Start play(const QString& program, const QString& file);
    // Whether the program started last still runs.
    bool running() const;
    // Forgets the program started last (tests).
    void reset();

private:
    qint64 m_pid = 0;
    QByteArray m_startTime; // of m_pid, so that a reused process number is not taken for it
    QString m_file; // what the program started last was given
};

OutsidePlayer& outsidePlayer();
