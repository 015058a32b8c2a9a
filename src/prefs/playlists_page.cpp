/*
 * Lets the user build a playlist by walking folders and picking sound files. setFolder fills the
 * folder list and the file list from one directory. A click on a file or the Add button ends in
 * addFile, which appends the pick to the content list and has SavePL write the playlist at once.
 * New names arrive through a modeless box and newPlaylist, which makes the new name the selector's
 * current one; SavePL saves under that name.
 */
#include "prefs/playlists_page.h"

#include "prefs/prefs_host.h"
#include "prefs/prefs_pages.h"
#include "sound/playlist_file.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The text of a list's row, or nothing.
QString itemText(const QListWidget* list, int row)
{
    // QListWidget::item gives null for a row outside the list, so the caller gets an empty string,
    // which addFile ignores.
    const QListWidgetItem* item = list->item(row);
    return item ? item->text() : QString();
}

}

PlaylistsPage::PlaylistsPage(PrefsHost& host, QWidget* parent)
    : SettingsPage(parent)
    , m_host(host)
    , m_selector(new QComboBox(this))
    , m_new(new QPushButton(QStringLiteral("New Playlist"), this))
    , m_drive(new QComboBox(this))
    , m_folderLabel(new QLineEdit(this))
    , m_dirs(new QListWidget(this))
    , m_files(new QListWidget(this))
    , m_add(new QPushButton(QStringLiteral("A&dd >>"), this))
    , m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("PlaylistsPage"));
    auto* heading = new QLabel(PrefsPages::heading(PrefsPages::Playlists), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* content = new QLabel(QStringLiteral("Playlist Content"), this);
    content->setBuddy(m_list);

    m_selector->setAccessibleName(QStringLiteral("Playlist"));
    m_new->setAccessibleName(m_new->text());
    m_drive->setAccessibleName(QStringLiteral("Place"));
    m_folderLabel->setAccessibleName(QStringLiteral("Folder shown"));
    m_folderLabel->setReadOnly(true);
    m_dirs->setAccessibleName(QStringLiteral("Folders"));
    m_files->setAccessibleName(QStringLiteral("Files"));
    m_add->setAccessibleName(QStringLiteral("Add"));
    m_list->setAccessibleName(content->text());

    auto* top = new QHBoxLayout;
    top->addWidget(m_selector, 1);
    top->addWidget(m_new);
    auto* browse = new QVBoxLayout;
    browse->addWidget(m_drive);
    browse->addWidget(m_folderLabel);
    browse->addWidget(m_dirs, 1);
    auto* picked = new QVBoxLayout;
    picked->addWidget(content);
    picked->addWidget(m_list, 1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(browse, 2);
    middle->addWidget(m_files, 2);
    middle->addWidget(m_add, 0, Qt::AlignVCenter);
    middle->addLayout(picked, 2);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(8, 4, 8, 4);
    v->addWidget(heading);
    v->addLayout(top);
    v->addLayout(middle, 1);

    setTabOrder(m_selector, m_new);
    setTabOrder(m_new, m_drive);
    setTabOrder(m_drive, m_dirs);
    setTabOrder(m_dirs, m_files);
    setTabOrder(m_files, m_add);
    setTabOrder(m_add, m_list);

    // Filled before the connection below is made: the first item would otherwise fire
    // currentTextChanged during construction. The call at the end of the constructor shows the
    // first place instead.
    m_drive->addItems(places());
    connect(m_drive, &QComboBox::currentTextChanged, this, &PlaylistsPage::setFolder);
    // cleanPath folds the ".." row: "/home/music" with ".." becomes "/home". The path is a
    // finished string before setFolder clears the list and deletes the clicked item.
    connect(m_dirs, &QListWidget::itemActivated, this,
        [this](QListWidgetItem* item) { setFolder(QDir::cleanPath(QDir(m_folder).filePath(item->text()))); });
    connect(m_files, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { PLFile_Click(m_files->row(item)); });
    connect(m_new, &QPushButton::clicked, this, &PlaylistsPage::PLNew_Click);
    connect(m_add, &QPushButton::clicked, this, &PlaylistsPage::PLAdd_Click);
    setFolder(m_drive->currentText());
}

// Nothing here comes from the settings: the constructor fills the browser, and a playlist is
// written to its own file.
void PlaylistsPage::Load(AppState&) { }

QStringList PlaylistsPage::places()
{
    QStringList out { QDir::homePath(), QStringLiteral("/") };
    QString user = qEnvironmentVariable("USER");
    // With USER unset, the last part of the home path stands in: "/home/guest" gives "guest".
    if (user.isEmpty())
        user = QFileInfo(QDir::homePath()).fileName();
    const QStringList mounts { QStringLiteral("/media/") + user, QStringLiteral("/run/media/") + user,
        QStringLiteral("/mnt") };
    // A mount root that doesn't exist gives an empty listing and so adds nothing.
    for (const QString& media : mounts) {
        const QDir dir(media);
        for (const QString& name :
            dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable, QDir::Name))
            out.append(dir.filePath(name));
    }
    // The first copy stays: a home folder of "/mnt/data" is found again under "/mnt" but keeps its
    // place at the top.
    out.removeDuplicates();
    return out;
}

const QStringList& PlaylistsPage::filePatterns()
{
    static const QStringList patterns { QStringLiteral("*.mp3"), QStringLiteral("*.mid"),
        QStringLiteral("*.m4p"), QStringLiteral("*.wav"), QStringLiteral("*.wmp") };
    return patterns;
}

void PlaylistsPage::setFolder(const QString& path)
{
    const QDir dir(path);
    // A folder that can't be shown leaves m_folder and both lists as they were. The empty path
    // needs its own test, because QDir takes it for the current directory, which exists.
    if (path.isEmpty() || !dir.exists() || !dir.isReadable())
        return;
    m_folder = dir.absolutePath();
    m_folderLabel->setText(m_folder);
    m_dirs->clear();
    // The root has no parent to go up to.
    if (!dir.isRoot())
        m_dirs->addItem(QStringLiteral(".."));
    m_dirs->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    QDir files(m_folder);
    // Name filters ignore case unless QDir::CaseSensitive is set, so "*.mp3" also lists
    // "SONG.MP3".
    files.setNameFilters(filePatterns());
    files.setFilter(QDir::Files | QDir::Readable);
    files.setSorting(QDir::Name | QDir::IgnoreCase);
    m_files->clear();
    m_files->addItems(files.entryList());
}

void PlaylistsPage::PLNew_Click()
{
    // Made once and reused, so textValueSelected is connected a single time and one answer reaches
    // newPlaylist once.
    if (!m_nameBox) {
        m_nameBox = new QInputDialog(this);
        m_nameBox->setWindowTitle(PlaylistFile::kNameTitle);
        m_nameBox->setLabelText(PlaylistFile::kNamePrompt);
        m_nameBox->setInputMode(QInputDialog::TextInput);
        m_nameBox->setAccessibleName(PlaylistFile::kNameTitle);
        connect(m_nameBox, &QInputDialog::textValueSelected, this, &PlaylistsPage::newPlaylist);
    }
    // The reused box still holds the name typed last time.
    m_nameBox->setTextValue(QString());
    // Modeless, never exec(): the alarm must ring while the box waits for its name.
    m_nameBox->show();
    m_nameBox->raise();
}

void PlaylistsPage::newPlaylist(const QString& typed)
{
    QStringList existing;
    for (int i = 0; i < m_selector->count(); ++i)
        existing.append(m_selector->itemText(i));
    // The names already in the selector go along with the typed text. The answer may carry
    // messages, a name, or both: messages are shown first, and an empty name ends the attempt with
    // the selector unchanged.
    const PlaylistFile::NewName answer = PlaylistFile::newPlaylistName(typed, existing);
    for (const QString& message : answer.messages)
        m_host.showMessage(window(), message);
    if (answer.name.isEmpty())
        return;
    m_selector->addItem(answer.name);
    m_selector->setCurrentIndex(m_selector->count() - 1);
}

void PlaylistsPage::addFile(const QString& name)
{
    if (name.isEmpty())
        return;
    // m_listReal and m_list grow together, so a row number means the same file in both. The full
    // path is fixed here, since m_folder changes as the user browses on.
    m_listReal.append(QDir(m_folder).filePath(name));
    m_list->addItem(name);
    SavePL();
}

void PlaylistsPage::PLFile_Click(int row)
{
    addFile(itemText(m_files, row));
}

void PlaylistsPage::PLAdd_Click()
{
    // The selected file: a screen reader selects one without making it the current one.
    const QList<QListWidgetItem*> chosen = m_files->selectedItems();
    // With nothing selected the empty name makes addFile do nothing.
    addFile(chosen.isEmpty() ? QString() : chosen.first()->text());
}

void PlaylistsPage::SavePL()
{
    // The pick is already in both lists at this point, so it goes into the file with the next
    // addition made once a playlist has a name.
    if (m_selector->currentText().isEmpty()) {
        m_host.showMessage(window(), kNoPlaylist);
        return;
    }
    QString error;
    // The whole list is handed over each time, not just the newest file.
    if (!PlaylistFile::SavePL(m_selector->currentText(), m_listReal, &error))
        m_host.showMessage(window(), error);
}
