// The sound panel's radio row and the "Radio Selector" window offscreen: the station list, the
// choice by double-click, the test through slot 0, OK into the panel's slot and the refusals;
// and the preset rows found again when names or folders hold dots.

#include "alarm/wake_time.h"
#include "core/app_state.h"
#include "core/settings_store.h"
#include "prefs/preferences.h"
#include "prefs/prefs_dialog.h"
#include "prefs/radio_window.h"
#include "prefs/sound_panel.h"
#include "sound/radio_stations.h"
#include "sound/sound_slots.h"

#include "recording_prefs_host.h"
#include "support/fake_clock.h"
#include "support/quiet_new_user.h"
#include "support/temp_program_folder.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives the preferences dialog and the selector window through real clicks on their widgets, then
// checks the outcome in the slot data, in the widgets and in the messages the recording host
// collected. The fixture builds a program folder, a saved user and a Preferences object for each
// test. Tests of the panel go through open(), a tab click and openSelector(), while others build a
// RadioWindow directly with their own ring and stop callbacks. Both ways meet in the shared
// AppState record, where slot 0 serves the test sound and slots 1 and 4 belong to the wake-up and
// sleep music tabs.
const QByteArray kStations = "#Whttp://127.0.0.1:8001/one.mp3#TStation One#CFirst\r\n"
                             "#TNo Address#CSkipped\r\n"
                             "#w https://127.0.0.1:8002/two#t Station Two#c Second\r\n";

// A program folder as a start leaves it, with a station list of our own, and the dialog open.
class RadioSelectorTest : public ::testing::Test {
protected:
    // The order matters: the files are in place before the user is created, the user is saved
    // before LoaderVar reads it back, and Preferences comes last so that it starts from loaded
    // state. A failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        folder.installSupplied();
        // Written after the supplied files, so this list is the one in place whatever the supplied
        // set holds.
        folder.write(RadioList::kFileName, kStations);
        ASSERT_TRUE(CreateUser(quietNewUser()));
        SaveChanges();
        LoaderVar(quietNewUser());
        DisplayWUPTime();
        prefs = std::make_unique<Preferences>(host, nullptr);
    }
    void TearDown() override
    {
        // The dialog's owner goes while host and folder still exist. Deferred deletions are then
        // delivered by hand, because no event loop runs here to do it, and widgets left over would
        // reach into the next test.
        prefs.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static AppState& st() { return AppState::instance(); }

    PrefsDialog* open()
    {
        prefs->MontrerSetup();
        return prefs->dialog();
    }
    // Returns the first row of the kind, or -1 if there is none. Several rows can share a kind
    // such as Preset, so this identifies a row only where the kind occurs once, as for the radio
    // row.
    static int rowOf(SoundPanel* p, const QString& kind)
    {
        for (int i = 0; i < int(p->rows().size()); ++i)
            if (p->rows()[i].kind == kind)
                return i;
        return -1;
    }
    // The radio row chosen and its select button pressed, on the tab shown.
    RadioWindow* openSelector(SoundPanel* p)
    {
        // The tab must be showing before this runs, since isVisible() is true only when every
        // ancestor is shown too. The row is chosen before the click because the button's caption,
        // and what it opens, depend on the current row. The result can be null, so callers assert
        // it before use.
        const int row = rowOf(p, SoundKind::Radio);
        EXPECT_GE(row, 0);
        p->presets()->setCurrentRow(row);
        EXPECT_EQ(p->selectButton()->text(), QStringLiteral("Select Radio"));
        EXPECT_TRUE(p->selectButton()->isVisible());
        p->selectButton()->click();
        return p->radioWindow();
    }
    static void doubleClick(QListWidget* list, int row)
    {
        // visualItemRect() answers in viewport coordinates, so the clicks go to the viewport and
        // not to the list widget itself.
        const QRect r = list->visualItemRect(list->item(row));
        // A double-click arrives after the press and release of the first click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }

    FakeClock clock { QDateTime(QDate(2026, 3, 10), QTime(6, 0), QTimeZone("Europe/Berlin")) };
    TempProgramFolder folder;
    RecordingPrefsHost host;
    // Declared last and so destroyed first: it was built with a reference to host, which has to
    // outlive it.
    std::unique_ptr<Preferences> prefs;
};

TEST_F(RadioSelectorTest, DoubleClickAndOKStoreTheStationInThePanelsSlot)
{
    PrefsDialog* d = open();
    d->Onglet_Click(PrefsDialog::SleepMusicTab);
    SoundPanel* p = d->soundPanel();
    // Slot 1 is the bystander: an address and a kind unlike those chosen below make a stray write
    // to it show up.
    st().record.radioAddress[1] = QStringLiteral("http://127.0.0.1:9/wake");
    st().record.soundKind[1] = SoundKind::Preset;

    RadioWindow* w = openSelector(p);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Radio Selector"));
    EXPECT_FALSE(w->isModal());
    // Three lines in the file, one of them without #W, leave two rows. This is an ASSERT because
    // the next checks dereference both items.
    ASSERT_EQ(w->stations()->count(), 2) << "the line without an address is skipped";
    EXPECT_EQ(w->stations()->item(0)->text(), QStringLiteral("Station One (First)"));
    EXPECT_EQ(w->stations()->item(1)->text(), QStringLiteral("Station Two (Second)"))
        << "tags in small letters are read alike";

    doubleClick(w->stations(), 1);
    EXPECT_EQ(w->radioName()->text(), QStringLiteral("Station Two"));
    EXPECT_EQ(w->radioUrl()->text(), QStringLiteral("https://127.0.0.1:8002/two"));

    w->okButton()->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(QLatin1Char('\n')).toStdString();
    // Slot 4 is the one behind the sleep music tab; storing changes its kind as well as its
    // address.
    EXPECT_EQ(slotKind(4), SoundKind::Radio);
    EXPECT_EQ(slotRadioAddress(4), QStringLiteral("https://127.0.0.1:8002/two"));
    EXPECT_EQ(p->selectedLabel()->text(), QStringLiteral("https://127.0.0.1:8002/two"));
    EXPECT_EQ(p->presets()->currentRow(), rowOf(p, SoundKind::Radio));
    EXPECT_EQ(slotRadioAddress(1), QStringLiteral("http://127.0.0.1:9/wake")) << "only the panel's slot";
    EXPECT_EQ(slotKind(1), SoundKind::Preset);

    // Committed and read back as the next start reads it; reopened, the radio row shows it.
    d->okButton()->click();
    // Carries out any pending deletion of the closed dialog. The old d and p must not be used
    // after this, so both are fetched again below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Blanks the record in memory, so the values checked next can only have come from what
    // LoaderVar read back.
    st().record = SettingsRecord();
    LoaderVar(quietNewUser());
    EXPECT_EQ(slotKind(4), SoundKind::Radio);
    EXPECT_EQ(slotRadioAddress(4), QStringLiteral("https://127.0.0.1:8002/two"));
    d = open();
    d->Onglet_Click(PrefsDialog::SleepMusicTab);
    p = d->soundPanel();
    EXPECT_EQ(p->presets()->currentRow(), rowOf(p, SoundKind::Radio));
    EXPECT_EQ(p->selectButton()->text(), QStringLiteral("Select Radio"));
    EXPECT_EQ(p->selectedLabel()->text(), QStringLiteral("https://127.0.0.1:8002/two"));
}

TEST_F(RadioSelectorTest, OKRefusesWhatIsNoStreamAddressAndStoresNothing)
{
    const struct Case {
        const char* typed;
        QString message; // empty: stored as `stored`
        const char* stored;
    } cases[] = {
        { "", RadioSelector::kEmptyAddress, "" },
        { " \t\r\n", RadioSelector::kEmptyAddress, "" },
        { "file:///etc/passwd", RadioSelector::kNotAStream, "" },
        { "javascript:alert(1)", RadioSelector::kNotAStream, "" },
        { "ftp://127.0.0.1/radio.mp3", RadioSelector::kNotAStream, "" },
        { "http://", RadioSelector::kNotAStream, "" },
        { "--help", RadioSelector::kNotAStream, "" },
        { "http://127.0.0.1:8003/typed.mp3\t\r\n", {}, "http://127.0.0.1:8003/typed.mp3" },
        { "  HTTPS://127.0.0.1/Up.mp3", {}, "HTTPS://127.0.0.1/Up.mp3" },
    };
    PrefsDialog* d = open();
    d->Onglet_Click(PrefsDialog::WakeUpTab);
    SoundPanel* p = d->soundPanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Set anew for each case, since an accepted one leaves slot 1 as Radio with a new address.
        // SingleFile makes the change to Radio visible.
        st().record.soundKind[1] = SoundKind::SingleFile;
        st().record.radioAddress[1] = QStringLiteral("http://127.0.0.1:9/before");
        host.messages.clear();
        RadioWindow* w = openSelector(p);
        ASSERT_NE(w, nullptr);
        w->radioUrl()->setText(QString::fromLatin1(c.typed));
        w->okButton()->click();
        if (!c.message.isEmpty()) {
            EXPECT_EQ(host.messages, QStringList { c.message });
            EXPECT_TRUE(w->isVisible()) << "the window stays open";
            EXPECT_EQ(slotRadioAddress(1), QStringLiteral("http://127.0.0.1:9/before"));
            // A refusal leaves the window open, so it is hidden here and the next case opens it
            // from the same state as the others.
            w->hide();
        } else {
            EXPECT_TRUE(host.messages.isEmpty());
            EXPECT_FALSE(w->isVisible());
            EXPECT_EQ(slotRadioAddress(1), QString::fromLatin1(c.stored));
            EXPECT_EQ(slotKind(1), SoundKind::Radio);
        }
    }
    // The window was opened nine times by now; a list filled again at each opening would hold 18
    // rows.
    EXPECT_EQ(p->radioWindow()->stations()->count(), 2) << "one window, loaded once";
}

// The window on its own, with the ringing and the stop recorded.
TEST_F(RadioSelectorTest, TheTestRingsSlotZeroOnlyAndOKEndsIt)
{
    // Declared before the window because its callbacks capture both by reference.
    QList<int> rung;
    int stops = 0;
    RadioWindow w(
        host, [&](int slot) { rung << slot; }, [&] { ++stops; });
    w.load();
    w.show();
    // Stands in for the panel, which is absent here: OK stores into the slot named by PanelSlot.
    st().PanelSlot = 1;
    st().record.soundKind[1] = SoundKind::Preset;
    st().record.radioAddress[1] = QString();

    w.Stations_DblClick(0);
    w.testButton()->click();
    EXPECT_EQ(rung, QList<int> { 0 });
    EXPECT_EQ(slotKind(0), SoundKind::Radio);
    EXPECT_EQ(slotRadioAddress(0), QStringLiteral("http://127.0.0.1:8001/one.mp3"));
    EXPECT_EQ(slotKind(1), SoundKind::Preset) << "the test leaves the panel's slot";
    w.stopButton()->click();
    // A total of exactly one also shows that starting the test did not call the stop callback.
    EXPECT_EQ(stops, 1);

    // A typed address that is no stream does not ring at all.
    w.radioUrl()->setText(QStringLiteral("file:///dev/zero"));
    w.testButton()->click();
    EXPECT_EQ(rung.size(), 1);
    EXPECT_EQ(host.messages, QStringList { RadioSelector::kNotAStream });

    // Closed without OK: nothing is stored for the panel.
    w.Stations_DblClick(1);
    w.testButton()->click();
    w.close();
    EXPECT_EQ(slotKind(1), SoundKind::Preset);
    EXPECT_TRUE(slotRadioAddress(1).isEmpty());

    // OK stops a running test before it stores.
    w.show();
    w.testButton()->click();
    // Taken after the test has started, because closing the window earlier may have added stops of
    // its own. Only the difference made by OK counts.
    const int before = stops;
    w.okButton()->click();
    EXPECT_EQ(stops, before + 1);
    EXPECT_EQ(slotRadioAddress(1), QStringLiteral("https://127.0.0.1:8002/two"));

    // Row numbers past the list choose nothing.
    w.radioUrl()->clear();
    // With two stations the valid rows are 0 and 1. The field was cleared first, so anything
    // filled in would show.
    w.Stations_DblClick(5);
    w.Stations_DblClick(-1);
    EXPECT_TRUE(w.radioUrl()->text().isEmpty());
}

TEST_F(RadioSelectorTest, AMissingOrHugeStationListStillOpens)
{
    const struct Case {
        const char* name;
        // Null and empty differ here: {} is null and writes no file, while QByteArray("") is not
        // null and writes one of zero bytes. Both lead to the same note.
        QByteArray file; // empty: no file at all
        int listed;
        QString note;
    } cases[] = {
        { "missing", {}, 0, RadioList::kMissing },
        { "empty", QByteArray(""), 0, RadioList::kMissing },
        { "no tags", QByteArray("just text\r\n<html>\r\n\xff\xfe\r\n"), 0, {} },
        { "10 000 stations",
            [] {
                // Builds 10000 valid lines, s0 to s9999, so that only the limit on the count can
                // shorten the list.
                QByteArray b;
                for (int i = 0; i < 10000; ++i)
                    b += "#Whttp://127.0.0.1/s" + QByteArray::number(i) + "#TS" + QByteArray::number(i)
                        + "\r\n";
                return b;
            }(),
            RadioList::kMaxStations, RadioList::kTooMany },
        { "not http", QByteArray("#Wfile:///etc/shadow#TBad\r\n#Whttp://127.0.0.1/ok#TGood\r\n"), 1,
            RadioList::kRefused.arg(1) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp or the case before left a list behind; without the removal the "missing" case
        // would read it.
        QFile::remove(folder.file(RadioList::kFileName));
        if (!c.file.isNull())
            folder.write(RadioList::kFileName, c.file);
        RadioWindow w(
            host, [](int) {}, [] {});
        w.load();
        // Shown before the notes are checked, as a child of a hidden window never counts as
        // visible.
        w.show();
        EXPECT_EQ(w.stations()->count(), c.listed);
        if (c.note.isEmpty()) {
            EXPECT_FALSE(w.notes()->isVisible());
        } else {
            EXPECT_TRUE(w.notes()->isVisible());
            EXPECT_TRUE(w.notes()->text().contains(c.note)) << w.notes()->text().toStdString();
        }
    }
}

TEST_F(RadioSelectorTest, EveryControlOfTheSelectorHasAnAccessibleName)
{
    RadioWindow w(
        host, [](int) {}, [] {});
    w.load();
    w.show();
    for (QWidget* c : w.findChildren<QWidget*>()) {
        // Checks what a user can reach by focus, plus the labels; hidden widgets and plain
        // containers are passed over.
        if (!c->isVisibleTo(&w) || (c->focusPolicy() == Qt::NoFocus && !qobject_cast<QLabel*>(c)))
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty()) << c->metaObject()->className();
    }
    EXPECT_EQ(
        w.radioUrl()->accessibleName(), QStringLiteral("Live Feed URL (http:// or https:// streams only)"));
}

// Presets whose names hold dots, in a program folder whose path holds dots.
TEST_F(RadioSelectorTest, PresetRowsAreFoundByTheirFileWhateverTheDots)
{
    // Dropped before the data folder moves and rebuilt after the new one is filled, so that it
    // never spans two folders.
    prefs.reset();
    const QString dotted = QFileInfo(folder.path()).path() + QStringLiteral("/.local/share.v1.2");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dotted));
    ASSERT_TRUE(QDir().mkpath(folder.path()));
    // Proves that the folder follows the variable; otherwise the cases below would run on a path
    // without these dots.
    ASSERT_TRUE(folder.path().startsWith(dotted));
    folder.installSupplied();
    // "Mr. Smith" and "Mr. Jones" are alike up to their first dot, so a name cut there would
    // confuse the two rows.
    for (const char* name : { "SND-Mr. Smith.mp3", "SND-Mr. Jones.mp3", "SND-Plain.wav" })
        folder.write(QString::fromLatin1(name), "x");
    ASSERT_TRUE(CreateUser(quietNewUser()));
    SaveChanges();
    LoaderVar(quietNewUser());
    prefs = std::make_unique<Preferences>(host, nullptr);

    const struct Case {
        const char* stored; // the slot's preset file
        const char* row; // the file of the row selected, "" for none
    } cases[] = {
        { "SND-Mr. Smith.mp3", "SND-Mr. Smith.mp3" },
        { "SND-Mr. Jones.mp3", "SND-Mr. Jones.mp3" },
        { "SND-Plain.wav", "SND-Plain.wav" },
        // Kept from another program folder: the row of the same shown name.
        { "/old/app-1.0/SND-Plain.wav", "SND-Plain.wav" },
        { "/old/app-1.0/SND-Gone.mp3", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const QString stored = QString::fromLatin1(c.stored);
        st().record.soundKind[1] = SoundKind::Preset;
        // An absolute path is stored as it stands, to act as a preset from elsewhere; a bare name
        // is placed in the current folder.
        st().record.presetFile[1] = stored.startsWith(QLatin1Char('/')) ? stored : folder.file(stored);
        PrefsDialog* d = open();
        d->Onglet_Click(PrefsDialog::WakeUpTab);
        SoundPanel* p = d->soundPanel();
        const int row = p->presets()->currentRow();
        if (*c.row == '\0') {
            // Neither the path nor the shown name matches a row, so nothing is selected, rather
            // than some default row.
            EXPECT_EQ(row, -1);
        } else {
            ASSERT_GE(row, 0);
            EXPECT_EQ(p->rows()[row].file, folder.file(QString::fromLatin1(c.row)));
        }
        // Closes the dialog and flushes its deletion, so the next case's open() starts from the
        // slot set for it.
        d->okButton()->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}

namespace {

TEST_F(RadioSelectorTest, NoCaptionOfTheSelectorIsCutOff)
{
    RadioWindow w(
        host, [](int) {}, [] {});
    w.load();
    w.show();
    // Lets the pending layout work finish, so that the sizes measured below are final.
    QCoreApplication::processEvents();
    for (QWidget* c : w.findChildren<QWidget*>()) {
        const auto* label = qobject_cast<QLabel*>(c);
        if (!c->isVisibleTo(&w)
            || !(qobject_cast<QAbstractButton*>(c) || (label && !label->text().isEmpty())))
            continue;
        // A wrapped label may be narrower than its size hint, so it is judged by whether its
        // height holds all lines at its present width.
        if (label && label->wordWrap()) {
            EXPECT_GE(c->height(), c->heightForWidth(c->width())) << label->text().left(40).toStdString();
            continue;
        }
        EXPECT_GE(c->width(), c->sizeHint().width())
            << c->metaObject()->className() << " \"" << c->accessibleName().toStdString() << "\"";
    }
}

}
