// The Newspapers tab as the preferences dialog fills and commits it, driven by its controls.

#include "core/app_state.h"
#include "core/settings_store.h"
#include "prefs/newspapers_page.h"

#include "recording_prefs_host.h"
#include "support/quiet_new_user.h"
#include "support/temp_program_folder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class NewspapersTabPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.installSupplied();
        ASSERT_TRUE(CreateUser(quietNewUser()));
        // The supplied files have Windows line ends; a category line keeps no "\r".
        folder.write(QStringLiteral("categories.txt"), "Dailies\r\nWeeklies\r\ndailies\r\nWeeklies \r\n");
        AppState& s = AppState::instance();
        s.ListeJ[0].clear();
        s.ListeJ[1] = {
            QStringLiteral("#S Dailies #T Zeta Herald #U http://zeta.example/"),
            QStringLiteral("#S Dailies #T Alpha News #U alpha.example/front"),
            QStringLiteral("#T Morning Star #S Dailies #U http://old.example/"),
            QStringLiteral("#S Dailies #T Morning Star #U https://star.example/today"),
            QStringLiteral("#S Dailies #T Odd Mail #U http://mail@odd.example/"),
            QStringLiteral("#S Dailies  #T Padded #U http://padded.example/"),
            QStringLiteral("#S dailies #T Lower Case #U http://lower.example/"),
            QStringLiteral("#S Weeklies #T The Week #U http://week.example/"),
        };
        s.Adresses = { QStringLiteral("Kept Paper @ http://kept.example/") };
        s.settings.DoCon = 0;
        page.Load(s);
        page.show();
    }

    QStringList items(QListWidget* list) const
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    void clickTitle(const QString& title, bool twice)
    {
        const QList<QListWidgetItem*> found = page.aJournal()->findItems(title, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << title.toStdString();
        const QPoint at = page.aJournal()->visualItemRect(found.first()).center();
        QTest::mouseClick(page.aJournal()->viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(page.aJournal()->viewport(), Qt::LeftButton, {}, at);
    }

    TempProgramFolder folder;
    RecordingPrefsHost host;
    NewspapersPage page { host };
};

TEST_F(NewspapersTabPage, FillsFromTheCatalogueAndTheSettings)
{
    QStringList categories;
    for (int i = 0; i < page.aCategorie2()->count(); ++i)
        categories << page.aCategorie2()->itemText(i);
    EXPECT_EQ(categories, (QStringList { "Dailies", "Weeklies", "dailies", "Weeklies " }));
    EXPECT_EQ(page.aCategorie2()->currentIndex(), 0);
    // Titles of the exact category, in alphabetical order, a shared title twice.
    EXPECT_EQ(items(page.aJournal()),
        (QStringList { "Alpha News", "Morning Star", "Morning Star", "Odd Mail", "Padded", "Zeta Herald" }));
    EXPECT_EQ(items(page.aAdresses()), QStringList { "Kept Paper @ http://kept.example/" });
    EXPECT_FALSE(page.aConnect()->isChecked());

    // Another category lists its own titles; the lower-case one matches only its own records.
    page.aCategorie2()->setCurrentIndex(2);
    emit page.aCategorie2()->activated(2);
    EXPECT_EQ(items(page.aJournal()), QStringList { "Lower Case" });
    // A category line with a trailing blank matches no record.
    page.aCategorie2()->setCurrentIndex(3);
    emit page.aCategorie2()->activated(3);
    EXPECT_EQ(items(page.aJournal()), QStringList {});

    // Every control is named for a screen reader.
    for (QWidget* w : page.findChildren<QWidget*>()) {
        if (qobject_cast<QPushButton*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QComboBox*>(w)
            || qobject_cast<QListWidget*>(w)) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->metaObject()->className();
        }
    }
}

TEST_F(NewspapersTabPage, AddingRemovingAndCommitting)
{
    struct Case {
        const char* title; // clicked in the title list
        bool doubleClick; // or clicked once, then Add
        QStringList added; // entries added to the final list
        QStringList messages;
    };
    const Case cases[] = {
        { "Zeta Herald", true, { "Zeta Herald @ http://zeta.example/" }, {} },
        // The later record of a shared title gives the address.
        { "Morning Star", false, { "Morning Star @ https://star.example/today" }, {} },
        { "Alpha News", true, { "Alpha News @ http://alpha.example/front" },
            { "URL did not contain 'http://'. It has been added automatically" } },
        // An address holding "@" is refused without a word.
        { "Odd Mail", false, {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        AppState& s = AppState::instance();
        s.Adresses = { QStringLiteral("Kept Paper @ http://kept.example/") };
        s.settings.DoCon = 0;
        host.messages.clear();
        page.Load(s);
        clickTitle(QString::fromLatin1(c.title), c.doubleClick);
        if (!c.doubleClick)
            QTest::mouseClick(page.aAddToList(), Qt::LeftButton);
        EXPECT_EQ(items(page.aAdresses()), QStringList { "Kept Paper @ http://kept.example/" } + c.added);
        EXPECT_EQ(host.messages, c.messages);
        EXPECT_TRUE(page.aConnect()->isChecked()) << "adding ticks the morning load";
        // Nothing reaches the settings before the commit.
        EXPECT_EQ(s.Adresses.size(), 1);
        page.Accept(s);
        EXPECT_EQ(s.Adresses, QStringList { "Kept Paper @ http://kept.example/" } + c.added);
        EXPECT_EQ(s.settings.DoCon.toInt(), 1);
    }
}

TEST_F(NewspapersTabPage, DeleteRemovesTheSelectedEntryOnly)
{
    AppState& s = AppState::instance();
    s.Adresses = { QStringLiteral("One @ http://one.example/"), QStringLiteral("Two @ http://two.example/") };
    page.Load(s);
    // No selection: nothing removed.
    QTest::keyClick(page.aAdresses(), Qt::Key_Delete);
    EXPECT_EQ(items(page.aAdresses()).size(), 2);
    page.aAdresses()->setCurrentRow(0);
    QTest::keyClick(page.aAdresses(), Qt::Key_Delete);
    EXPECT_EQ(items(page.aAdresses()), QStringList { "Two @ http://two.example/" });
    QTest::mouseClick(page.aRemoveURL(), Qt::LeftButton);
    EXPECT_EQ(items(page.aAdresses()).size(), 1) << "the removal left no selection";
    page.Accept(s);
    EXPECT_EQ(s.Adresses, QStringList { "Two @ http://two.example/" });
    EXPECT_EQ(s.settings.DoCon.toInt(), 0) << "removing does not tick the morning load";
}

TEST_F(NewspapersTabPage, PreviewAndTheManualEntry)
{
    clickTitle(QStringLiteral("Morning Star"), false);
    QTest::mouseClick(page.aPrevoir(), Qt::LeftButton);
    ASSERT_EQ(host.pages.size(), 1);
    EXPECT_EQ(host.pages.first().toString(), QStringLiteral("https://star.example/today"));

    // A title whose address is refused is not previewed.
    clickTitle(QStringLiteral("Odd Mail"), false);
    QTest::mouseClick(page.aPrevoir(), Qt::LeftButton);
    EXPECT_EQ(host.pages.size(), 1);
    EXPECT_EQ(host.messages, QStringList { "You must provide a valid web adress" });

    // The manual entry is taken as typed; two cancelled questions add an empty entry.
    page.ownUrlAnswered(QStringLiteral("My Site"), QStringLiteral("http://me.example/a@b"));
    page.ownUrlAnswered(QString(), QString());
    EXPECT_EQ(items(page.aAdresses()),
        (QStringList { "Kept Paper @ http://kept.example/", "My Site @ http://me.example/a@b", " @ " }));
}

}
