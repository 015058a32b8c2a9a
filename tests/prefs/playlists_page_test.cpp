// The test-mode "Playlists" tab offscreen: the name checks of a new playlist, the folder and
// file lists, and "<name>.svp" written after each file added.

#include "alarm/wake_time.h"
#include "core/app_state.h"
#include "core/settings_store.h"
#include "prefs/playlists_page.h"
#include "prefs/preferences.h"
#include "prefs/prefs_dialog.h"
#include "prefs/prefs_pages.h"
#include "sound/playlist_file.h"

#include "recording_prefs_host.h"
#include "support/fake_clock.h"
#include "support/quiet_new_user.h"
#include "support/temp_program_folder.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Works the Playlists tab inside a real Preferences dialog, with a temporary program folder for
// the written playlists and a separate temporary folder of music. Names typed into the box become
// entries of the selector, and files picked from the list are written to the playlist selected
// there. The page keeps one list of added files for as long as it is open, so the steps of a test
// build on each other and their order matters.
QStringList texts(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Builds the whole dialog rather than a lone page, so that plugging the page into its tab is
// tested as well.
class PlaylistsPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.installSupplied();
        ASSERT_TRUE(CreateUser(quietNewUser()));
        // The new user's settings are saved and read back before the dialog is made, so it opens
        // on loaded values.
        SaveChanges();
        LoaderVar(quietNewUser());
        DisplayWUPTime();
        // Set before the dialog is built, because the tab belongs to the test mode.
        AppState::instance().TestMode = true;
        // Only the Playlists place gets a page of its own; for the others the maker returns null.
        host.placePages = [](PrefsPages::Place place, PrefsHost& h) -> SettingsPage* {
            return place == PrefsPages::Playlists ? new PlaylistsPage(h) : nullptr;
        };
        prefs = std::make_unique<Preferences>(host, nullptr);
        prefs->MontrerSetup();
        dialog = prefs->dialog();
        ASSERT_NE(dialog, nullptr);
        dialog->Onglet_Click(PrefsDialog::PlaylistsTab);
        // The cast gives null for a page of another type, which the next check reports.
        page = qobject_cast<PlaylistsPage*>(dialog->page(PrefsDialog::PlaylistsTab));
        ASSERT_NE(page, nullptr) << "the page is plugged into the tab";

        ASSERT_TRUE(music.isValid());
        QDir dir(music.path());
        // Three sound files, one with a capital extension, and two others that the file list must
        // leave out.
        for (const char* name : { "a.mp3", "B.WAV", "c.mid", "notes.txt", "cover.jpg" })
            write(dir.filePath(QString::fromLatin1(name)));
        // Opening a file for writing does not create its folder, so "sub" has to exist first.
        dir.mkdir(QStringLiteral("sub"));
        write(dir.filePath(QStringLiteral("sub/deep.mp3")));
    }
    void TearDown() override
    {
        prefs.reset();
        // Objects given to deleteLater() go only when this event is delivered. No event loop runs
        // here, so it is sent by hand while the host and the folder still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void write(const QString& path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // Types a name into the "New Playlist" box and presses its OK.
    void typeNewName(const QString& name)
    {
        // The box is not modal, so click() returns with it still open and the test can read and
        // answer it.
        page->newButton()->click();
        QInputDialog* box = page->nameBox();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        EXPECT_FALSE(box->isModal());
        EXPECT_EQ(box->windowTitle(), QStringLiteral("New Playlist"));
        EXPECT_EQ(
            box->labelText(), QStringLiteral("Please type a name for a new playlist -- max 25 characters."));
        box->setTextValue(name);
        box->accept();
    }
    QStringList names() const
    {
        QStringList out;
        for (int i = 0; i < page->selector()->count(); ++i)
            out << page->selector()->itemText(i);
        return out;
    }
    // Gives the raw bytes, so that line ends can be compared too.
    QByteArray svp(const QString& name) const { return folder.read(name + QStringLiteral(".svp")); }

    // Declared first, so the clock is in place before the other members are built and goes after
    // them.
    FakeClock clock { QDateTime(QDate(2026, 3, 10), QTime(6, 0), QTimeZone("Europe/Berlin")) };
    TempProgramFolder folder;
    RecordingPrefsHost host;
    std::unique_ptr<Preferences> prefs;
    // Both pointers are fetched from prefs and are not deleted here; they must not be used after
    // prefs is reset.
    PrefsDialog* dialog = nullptr;
    PlaylistsPage* page = nullptr;
    QTemporaryDir music;
};

TEST_F(PlaylistsPageTest, NewNamesAreCheckedBeforeTheyCanBecomeFiles)
{
    // 26 letters and 5 digits make 31 characters. The name is cut to 30, ending in "1234", and is
    // still added, with a message. The 25 letters up to "y" pass without one.
    const QString thirtyOne = QStringLiteral("abcdefghijklmnopqrstuvwxyz12345");
    const struct Case {
        QString typed;
        QStringList messages;
        QString added; // empty: nothing added
    } cases[] = {
        { QStringLiteral("Morning"), {}, QStringLiteral("Morning") },
        { QStringLiteral("Morning"), { PlaylistFile::kExists }, {} },
        { QStringLiteral("abcdefghijklmnopqrstuvwxy"), {}, QStringLiteral("abcdefghijklmnopqrstuvwxy") },
        { thirtyOne, { PlaylistFile::kTooLong }, thirtyOne.left(30) },
        { QStringLiteral("../x"), { PlaylistFile::kInvalidName }, {} },
        { QStringLiteral("a/b"), { PlaylistFile::kInvalidName }, {} },
        { QStringLiteral("a\\b"), { PlaylistFile::kInvalidName }, {} },
        { QStringLiteral(".hidden"), { PlaylistFile::kInvalidName }, {} },
        { QStringLiteral("<b>"), { PlaylistFile::kInvalidName }, {} },
        { QStringLiteral("bad\tname"), { PlaylistFile::kInvalidName }, {} },
        { QString(), {}, {} },
    };
    // Grows from case to case and is compared each time, so a refused name that slipped in would
    // show. The second "Morning" is refused only because the first was added.
    QStringList expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        host.messages.clear();
        typeNewName(c.typed);
        EXPECT_EQ(host.messages, c.messages);
        // An empty typed name adds nothing and shows no message, as if the box had been cancelled.
        if (!c.added.isEmpty()) {
            expected << c.added;
            EXPECT_EQ(page->selector()->currentText(), c.added) << "a new name is selected";
        }
        EXPECT_EQ(names(), expected);
    }
}

TEST_F(PlaylistsPageTest, FilesAddedAreWrittenToTheSelectedPlaylist)
{
    page->setFolder(music.path());
    // "sub" holds a file but is listed only as a folder; ".." comes first wherever there is a
    // folder above.
    EXPECT_EQ(texts(page->folders()), (QStringList { QStringLiteral(".."), QStringLiteral("sub") }));
    EXPECT_EQ(texts(page->files()),
        (QStringList { QStringLiteral("a.mp3"), QStringLiteral("B.WAV"), QStringLiteral("c.mid") }))
        << "sound files only, whatever the letter case";

    // Nothing to write to yet: the user is told, no file appears.
    host.messages.clear();
    // The click is refused, yet a.mp3 stays in the page's list and is written with the next file.
    page->PLFile_Click(0);
    EXPECT_EQ(host.messages, QStringList { PlaylistsPage::kNoPlaylist });
    EXPECT_TRUE(QDir(folder.path()).entryList({ QStringLiteral("*.svp") }).isEmpty());

    // The tags are dropped from the name, so the file is "Morning Mix.svp". A name made of a tag
    // alone leaves nothing, and the name test expects it to be refused.
    typeNewName(QStringLiteral("Morning <b>Mix</b>"));
    host.messages.clear();
    const QListWidget* files = page->files();
    // A real mouse click on the second row, so the list's own signal has to lead to the page.
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(1)).center());
    const QString a = QDir(music.path()).filePath(QStringLiteral("a.mp3"));
    const QString b = QDir(music.path()).filePath(QStringLiteral("B.WAV"));
    // One full path to a line in the order added, each ended by "\r\n", the last one too.
    EXPECT_EQ(
        svp(QStringLiteral("Morning Mix")), QFile::encodeName(a) + "\r\n" + QFile::encodeName(b) + "\r\n")
        << "the earlier click's file was kept in the list";
    // The other way to add: selecting a row by itself writes nothing, and the button then adds it.
    // Were both to add, c.mid would stand twice below.
    page->files()->setCurrentRow(2);
    page->addButton()->click();
    const QString c = QDir(music.path()).filePath(QStringLiteral("c.mid"));
    EXPECT_EQ(PlaylistFile::read(folder.file(QStringLiteral("Morning Mix.svp"))), (QStringList { a, b, c }));
    // The page shows bare file names, while the file holds full paths.
    EXPECT_EQ(texts(page->content()),
        (QStringList { QStringLiteral("a.mp3"), QStringLiteral("B.WAV"), QStringLiteral("c.mid") }));
    EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(QLatin1Char('\n')).toStdString();

    // Into the subfolder: another playlist receives every file added since the tab opened.
    page->folders()->setCurrentRow(1);
    // Emitted by hand, because whether one click or two activates an item depends on the desktop's
    // style.
    emit page->folders()->itemActivated(page->folders()->item(1));
    EXPECT_EQ(page->folder(), QDir(music.path()).filePath(QStringLiteral("sub")));
    EXPECT_EQ(texts(page->files()), QStringList { QStringLiteral("deep.mp3") });
    // The new name becomes the selected playlist, so the next file goes there. The list belongs to
    // the page and not to a playlist, so "Evening" gets a, b and c along with deep.mp3.
    typeNewName(QStringLiteral("Evening"));
    page->PLFile_Click(0);
    const QString deep = QDir(music.path()).filePath(QStringLiteral("sub/deep.mp3"));
    EXPECT_EQ(
        PlaylistFile::read(folder.file(QStringLiteral("Evening.svp"))), (QStringList { a, b, c, deep }));
    emit page->folders()->itemActivated(page->folders()->item(0));
    EXPECT_EQ(page->folder(), QDir(music.path()).absolutePath()) << "\"..\" goes up";

    // A file that cannot be written keeps the program running and tells the user.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Blocked.svp")));
    // The folder of the same name made above cannot be opened as a file, so the write must fail.
    // Messages are cleared after the name is entered, so the one counted comes from the write.
    typeNewName(QStringLiteral("Blocked"));
    host.messages.clear();
    page->PLFile_Click(0);
    EXPECT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral("Blocked.svp"))).isDir());

    // Nothing ever landed outside the program folder.
    EXPECT_EQ(QDir(folder.path()).entryList({ QStringLiteral("*.svp") }, QDir::Files),
        (QStringList { QStringLiteral("Evening.svp"), QStringLiteral("Morning Mix.svp") }));
    // The folder above is searched too, since a name leading with ".." would land there.
    EXPECT_TRUE(QDir(QFileInfo(folder.path()).path()).entryList({ QStringLiteral("*.svp") }).isEmpty());
}

TEST_F(PlaylistsPageTest, ThePageStartsAtHomeAndEveryControlHasAnAccessibleName)
{
    EXPECT_EQ(page->folder(), QDir::homePath());
    EXPECT_EQ(PlaylistsPage::places().value(0), QDir::homePath());
    EXPECT_TRUE(PlaylistsPage::places().contains(QStringLiteral("/")));
    // findText() gives -1 when the root is not offered; the folder would then not change and the
    // next check would fail.
    page->drives()->setCurrentIndex(page->drives()->findText(QStringLiteral("/")));
    EXPECT_EQ(page->folder(), QStringLiteral("/"));
    EXPECT_FALSE(texts(page->folders()).contains(QStringLiteral(".."))) << "nothing above the root";
    for (QWidget* w : page->findChildren<QWidget*>()) {
        // Widgets that take no focus or are hidden within the dialog are passed over, as a
        // keyboard user does not reach them.
        if (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(dialog))
            continue;
        // Asks the accessibility interface, as a screen reader does, so a name taken from a
        // button's caption counts as well as one set by hand.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty()) << w->metaObject()->className();
    }
}

}

namespace {

TEST_F(PlaylistsPageTest, NoCaptionOfThePageIsCutOff)
{
    // Lets pending layout events run first; before them the widths are not yet the final ones.
    QCoreApplication::processEvents();
    for (QWidget* w : page->findChildren<QWidget*>()) {
        const auto* label = qobject_cast<QLabel*>(w);
        // Only buttons and labels with text have a caption to cut; an empty label may be any
        // width.
        if (!w->isVisibleTo(dialog)
            || !(qobject_cast<QAbstractButton*>(w) || (label && !label->text().isEmpty())))
            continue;
        // The size hint is the width the caption needs, so a narrower widget would cut it off.
        EXPECT_GE(w->width(), w->sizeHint().width())
            << w->metaObject()->className() << " \"" << w->accessibleName().toStdString() << "\"";
    }
}

}
