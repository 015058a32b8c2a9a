#pragma once

#include "prefs/settings_page.h"

#include <QStringList>

class PrefsHost;
class QComboBox;
class QInputDialog;
class QLineEdit;
class QListWidget;
class QPushButton;

// The "Playlists" tab (test mode only): a playlist name, a folder and its sound files to pick
// from, and the list of picked files, written to "<name>.svp" in the program folder after each
// addition.
class PlaylistsPage final : public SettingsPage {
    Q_OBJECT
public:
    explicit PlaylistsPage(PrefsHost& host, QWidget* parent = nullptr);

    void Load(AppState& state) override;

    // The places offered as the starting points of the folder list: the home folder, the root
    // and the mounted media of the user.
    static QStringList places();
    // The sound files the file list shows.
    static const QStringList& filePatterns();

    // "New Playlist": asks for the name; newPlaylist takes the answer.
    void PLNew_Click();
    void newPlaylist(const QString& typed);
    // Shows a folder's subfolders and its sound files.
    void setFolder(const QString& path);
    QString folder() const { return m_folder; }
    // A click on a file of the file list, and "Add >>" with the file list's current file.
    void PLFile_Click(int row);
    void PLAdd_Click();

    QComboBox* selector() const { return m_selector; }
    QPushButton* newButton() const { return m_new; }
    QComboBox* drives() const { return m_drive; }
    QListWidget* folders() const { return m_dirs; }
    QListWidget* files() const { return m_files; }
    QPushButton* addButton() const { return m_add; }
    QListWidget* content() const { return m_list; }
    const QStringList& contentPaths() const { return m_listReal; }
    QInputDialog* nameBox() const { return m_nameBox; }

    inline static const QString kNoPlaylist
        = QStringLiteral("Please make a playlist first with \"New Playlist\".");

private:
    void Save(AppState&) override { }
    void addFile(const QString& name);
    void SavePL();

    PrefsHost& m_host;
    QString m_folder;
    QStringList m_listReal; // the full paths of m_list's rows
    QComboBox* m_selector;
    QPushButton* m_new;
    QComboBox* m_drive;
    QLineEdit* m_folderLabel; // the folder shown, read-only, scrolls when long
    QListWidget* m_dirs;
    QListWidget* m_files;
    QPushButton* m_add;
    QListWidget* m_list;
    QInputDialog* m_nameBox = nullptr;
};
