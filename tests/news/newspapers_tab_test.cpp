/*
 * Drives the newspapers tab with no window: the fixture puts catalogue files in a temporary
 * program folder, loads them, then calls the click and key handlers directly. Results are read
 * back from the tab's own fields, while a recording view and a recording page opener catch what
 * would have reached the user. Loading comes before the clicks in the catalogue tests, because the
 * handlers choose by category index or title among what was loaded.
 */
#include "core/app_state.h"
#include "core/list_files.h"
#include "core/tagged_line.h"
#include "news/newspapers_tab.h"
#include "news_fakes.h"
#include "support/temp_program_folder.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Keeps messages and focus requests apart, because a refused address shows up as a focus request
// without text and a missing name as text without a focus request.
class RecordingTabView final : public NewspapersTabView {
public:
    void showMessage(const QString& text) override { messages.append(text); }
    void focusAddress() override { ++focused; }
    QStringList messages;
    int focused = 0;
};

// Member order matters here: the tab is built from the view and the opener, so both are declared
// before it and outlive it.
class NewspapersTabLogic : public ::testing::Test {
protected:
    // The catalogue as the program loads it at start.
    void load()
    {
        // The tab is handed the shared state, not a list, so the records have to be in ListeJ[1]
        // before ChargerListe runs.
        state.ListeJ[1] = ListFiles::readLinesLimited(
            folder.file(QStringLiteral("data-cat.txt")), ListFiles::kCatalogueReadLimit);
        tab.ChargerListe(state);
        tab.ChargerEtats(folder.path());
    }

    TempProgramFolder folder;
    AppState& state = AppState::instance();
    RecordingTabView view;
    RecordingPageOpener opener;
    NewspapersTab tab { view, opener };
};

}

TEST_F(NewspapersTabLogic, TheSuppliedCatalogueListsTitlesUnderEveryCategory)
{
    folder.installSupplied();
    load();
    // Fatal on purpose: with no categories the click loop further down would check nothing and
    // still pass.
    ASSERT_FALSE(tab.Categorie2.isEmpty());
    EXPECT_EQ(tab.category, 0);
    const QSet<QString> categories(tab.Categorie2.cbegin(), tab.Categorie2.cend());
    for (const QString& record : std::as_const(state.ListeJ[1])) {
        SCOPED_TRACE(record.toStdString());
        // A carriage return left at the end of a line would become part of the last field and
        // break exact comparisons.
        EXPECT_FALSE(record.contains(QLatin1Char('\r')));
        EXPECT_TRUE(categories.contains(Contenu(QStringLiteral("S"), record)));
        EXPECT_TRUE(Contenu(QStringLiteral("U"), record).startsWith(QStringLiteral("http://"))
            || Contenu(QStringLiteral("U"), record).startsWith(QStringLiteral("https://")));
    }
    for (int i = 0; i < tab.Categorie2.size(); ++i) {
        SCOPED_TRACE(tab.Categorie2[i].toStdString());
        EXPECT_FALSE(tab.Categorie2[i].contains(QLatin1Char('\r')));
        tab.Categorie2_Click(i);
        EXPECT_FALSE(tab.Journal.isEmpty());
        // The expected order ignores case, so "alpha" comes before "Beta", which a plain
        // comparison of character codes would reverse.
        QStringList sorted = tab.Journal;
        std::sort(sorted.begin(), sorted.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        EXPECT_EQ(tab.Journal, sorted);
    }
}

TEST_F(NewspapersTabLogic, CategoriesMatchExactlyInACrLfCatalogue)
{
    // Only the line ending is stripped, so the second category keeps its trailing blank; the third
    // has no record at all.
    folder.write(QStringLiteral("categories.txt"), "Europe\r\nAsia \r\nempty\r\n");
    // The tags come in either order, one line is blank, and "europe" differs from "Europe" only in
    // case. Three of these records belong to "Europe": Zeta Daily and two named Alpha Times.
    folder.write(QStringLiteral("data-cat.txt"),
        "#S Europe #T Zeta Daily #U http://zeta.example/\r\n"
        "#T Alpha Times #S Europe #U http://alpha.example/\r\n"
        "\r\n"
        "#S europe #T Lower #U http://lower.example/\r\n"
        "#S Asia #T Asia Post #U http://asia.example/\r\n"
        "#S Europe #T Alpha Times #U http://alpha2.example/\r\n");
    load();
    EXPECT_EQ(tab.Categorie2,
        (QStringList { QStringLiteral("Europe"), QStringLiteral("Asia "), QStringLiteral("empty") }));
    // Loading has already shown category 0 without a click. Equal titles are both kept, and the
    // lower-case record is left out.
    EXPECT_EQ(tab.Journal,
        (QStringList {
            QStringLiteral("Alpha Times"), QStringLiteral("Alpha Times"), QStringLiteral("Zeta Daily") }));
    tab.Categorie2_Click(1); // "Asia " with its blank matches no record
    EXPECT_TRUE(tab.Journal.isEmpty());
    tab.Categorie2_Click(0);
    tab.Journal_Click(QStringLiteral("Alpha Times"));
    EXPECT_EQ(tab.AdrAMettre, QStringLiteral("http://alpha2.example/")); // the later record wins
    // A title that is not in the list leaves the address chosen before it in place.
    tab.Journal_Click(QStringLiteral("Not listed"));
    EXPECT_EQ(tab.AdrAMettre, QStringLiteral("http://alpha2.example/"));

    // A double click does the whole job: it looks up the address, adds the joined entry and
    // selects it at index 0.
    tab.Journal_DblClick(QStringLiteral("Zeta Daily"));
    EXPECT_TRUE(tab.ASconnect);
    EXPECT_EQ(tab.Adresses, QStringList { QStringLiteral("Zeta Daily @ http://zeta.example/") });
    EXPECT_EQ(tab.selected, 0);
}

TEST_F(NewspapersTabLogic, AddingChecksNameAndAddress)
{
    struct Case {
        const char* name;
        const char* address;
        const char* entry; // "" when refused
        const char* message;
        bool focused;
    };
    const Case cases[] = {
        { "Post", "http://post.example/", "Post @ http://post.example/", "", false },
        { "Post", "post.example", "Post @ http://post.example",
            "URL did not contain 'http://'. It has been added automatically", false },
        { "Post", "HTTPS://post.example/", "Post @ HTTPS://post.example/", "", false },
        { "", "http://post.example/", "", "Can't add a web site with no name. Please add a name", false },
        { "Post", "http://post.example/\"x", "", "", true },
        { "Post", "http://a@b.example/", "", "", true },
        { "Post", "http://(b).example/", "", "", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // Each row gets a new tab so that its list starts empty; the view is shared and has to be
        // reset by hand.
        NewspapersTab t(view, opener);
        view.messages.clear();
        view.focused = 0;
        t.NomAMettre = QString::fromUtf8(c.name);
        t.AdrAMettre = QString::fromUtf8(c.address);
        t.AddToList_Click();
        // The flag is set even when the entry is refused.
        EXPECT_TRUE(t.ASconnect);
        EXPECT_EQ(t.Adresses, *c.entry ? QStringList { QString::fromUtf8(c.entry) } : QStringList {});
        // Joining turns "no message" into an empty string, so one comparison serves both kinds of
        // row.
        EXPECT_EQ(view.messages.join(QString()), QString::fromUtf8(c.message));
        EXPECT_EQ(view.focused > 0, c.focused);
    }
    // The own address is added as typed, checks or not; cancelling both gives " @ ".
    tab.OwnURL_Click(QStringLiteral("Mine"), QStringLiteral("http://a@b.example/"));
    tab.OwnURL_Click(QString(), QString());
    EXPECT_EQ(
        tab.Adresses, (QStringList { QStringLiteral("Mine @ http://a@b.example/"), QStringLiteral(" @ ") }));
}

TEST_F(NewspapersTabLogic, RemovePreviewAndClipping)
{
    // Removing from an empty list with nothing selected must do nothing.
    tab.RemoveURL_Click();
    tab.Adresses = { QStringLiteral("A @ http://a.example/"), QStringLiteral("B @ http://b.example/") };
    tab.Adresses_KeyUp(46);
    EXPECT_EQ(tab.Adresses.size(), 2); // nothing selected
    tab.selected = 0;
    // With an entry selected, code 45 still changes nothing; 46 removes entry 0 and leaves B.
    tab.Adresses_KeyUp(45);
    EXPECT_EQ(tab.Adresses.size(), 2);
    tab.Adresses_KeyUp(46);
    EXPECT_EQ(tab.Adresses, QStringList { QStringLiteral("B @ http://b.example/") });

    // Too short to be an address: the view gets the message and the opener is not called.
    tab.AdrAMettre = QStringLiteral("ab");
    tab.Prevoir_Click();
    EXPECT_EQ(view.messages, QStringList { NewspapersTab::kInvalid });
    EXPECT_TRUE(opener.pages.isEmpty());
    tab.AdrAMettre = QStringLiteral("http://preview.example/");
    tab.Prevoir_Click();
    EXPECT_EQ(opener.pages, QStringList { QStringLiteral("http://preview.example/") });
    EXPECT_EQ(opener.styles, QList<int> { 1 });

    tab.NLclipping_Click(true);
    EXPECT_TRUE(tab.Clipping && tab.KwsEnabled);
    tab.NLclipping_Click(false);
    EXPECT_FALSE(tab.Clipping || tab.KwsEnabled);
}

TEST_F(NewspapersTabLogic, HostileCatalogueFilesGiveNoCategoriesOrTitlesAndNoCrash)
{
    folder.write(QStringLiteral("categories.txt"), "");
    // One line of over a million characters (1 << 20 is 1,048,576), with empty tags, an
    // out-of-range character code and bytes that are not valid UTF-8.
    folder.write(QStringLiteral("data-cat.txt"),
        QByteArray("#S #S #T #U _chr_99999 \xB6\xA7#") + QByteArray(1 << 20, '#'));
    load();
    EXPECT_TRUE(tab.Categorie2.isEmpty());
    EXPECT_TRUE(tab.Journal.isEmpty());
    // Index 0 is already out of range, because the category list is empty.
    tab.Categorie2_Click(0);
    tab.Journal_Click(QString());
    EXPECT_TRUE(tab.Journal.isEmpty());
}
