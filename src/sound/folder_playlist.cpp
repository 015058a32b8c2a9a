#include "sound/folder_playlist.h"

#include "core/app_state.h"
#include "core/logging.h"
#include "core/settings_store.h"
#include "core/trap.h"
#include "core/ui_port.h"
#include "sound/dispatcher.h"
#include "sound/file_player.h"
#include "sound/sound_random.h"
#include "sound/sound_slots.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

QString& listedFolder()
{
    static QString folder;
    return folder;
}

// A playable candidate: a readable regular file (a dangling link, a folder or a file the user
// cannot read would only make the player fail).
bool isPlayable(const QString& path)
{
    const QFileInfo info(path);
    return CheckFile(path) && info.isReadable();
}

// PreparerListe, telling whether it rang the default sound itself.
bool prepareList(int CurrentAlarm, bool* defaultApplied)
{
    bool filled = false;
    trapped(QStringLiteral("PreparerListe"), [&](int& line) {
        AppState& st = AppState::instance();
        line = 1;
        const QString folder = trimmedSetting(st.record.playlistFolder[slotIndex(CurrentAlarm)]);
        line = 2;
        const QFileInfo info(folder);
        if (folder.isEmpty() || !info.isDir() || !info.isReadable() || !info.isExecutable()) {
            TSlog(QStringLiteral("Playlist folder cannot be opened = ") + folder);
            *defaultApplied = true;
            ApplyDefaultSound();
            return;
        }
        listedFolder() = folder;
        line = 3;
        UiPort::instance().processEvents();
        // Only the folder itself: links are listed by name and never followed into folders.
        const QStringList names
            = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        line = 4;
        for (const QString& name : names) {
            if (isSoundFileName(name))
                st.ListeMP3.append(name);
        }
        line = 5;
        filled = !st.ListeMP3.isEmpty();
    });
    return filled;
}

} // namespace

QString playlistFolder()
{
    return listedFolder();
}

QString playlistCandidate(const QString& folder, const QString& name)
{
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder.left(folder.size() - 1) + QLatin1Char('/') + name;
    return folder + QLatin1Char('/') + name;
}

bool PreparerListe(int CurrentAlarm)
{
    bool defaultApplied = false;
    return prepareList(CurrentAlarm, &defaultApplied);
}

void playFolderPlaylist()
{
    trapped(QStringLiteral("playFolderPlaylist"), [&](int& line) {
        AppState& st = AppState::instance();
        line = 1;
        if (st.PlaylistErrorCount >= kPlaylistErrorLimit) {
            TSlog(QStringLiteral("Too many corrupt playlist files"));
            ApplyDefaultSound();
            return;
        }
        line = 2;
        if (st.ListeMP3.isEmpty()) {
            bool defaultApplied = false;
            prepareList(st.CurrentSlot, &defaultApplied);
            // A folder that could not be opened has already rung the default sound: once is enough.
            if (defaultApplied)
                return;
        }
        line = 3;
        if (st.ListeMP3.isEmpty()) {
            TSlog(QStringLiteral("Playlist folder holds no sound file = ") + listedFolder());
            ApplyDefaultSound();
            return;
        }
        line = 4;
        // Every entry at most once per pick: a list of corrupt or vanished files ends in the
        // default sound instead of picking for ever.
        QList<int> untried;
        untried.reserve(st.ListeMP3.size());
        for (int i = 0; i < st.ListeMP3.size(); ++i)
            untried.append(i);
        const QSet<QString> corrupt(st.CorruptFileList.cbegin(), st.CorruptFileList.cend());
        while (!untried.isEmpty()) {
            line = 5;
            const int at = soundRandomIndex(int(untried.size()));
            const int index = untried.at(at);
            untried.removeAt(at);
            const QString candidate = playlistCandidate(listedFolder(), st.ListeMP3.at(index));
            line = 6;
            if (corrupt.contains(candidate))
                continue;
            line = 7;
            if (!isPlayable(candidate))
                continue;
            line = 8;
            JouerMP3(candidate);
            st.AlarmState = 1;
            return;
        }
        line = 9;
        TSlog(QStringLiteral("No playable file left in the playlist folder = ") + listedFolder());
        ApplyDefaultSound();
    });
}
