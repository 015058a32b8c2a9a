/*
 * Connects the newspaper widgets to m_tab, which holds the working list, the selected row and the
 * entry about to be added. A user action is passed to m_tab first, and showTitles() or
 * showFinalList() then refills the widgets from it, so the widgets follow m_tab and not the other
 * way round. Edits to the final list reach the application state at Save(), while the clipping
 * switch is stored as soon as it is toggled. Messages and page previews go out through the host.
 */
#include "prefs/newspapers_page.h"

#include "core/app_state.h"
#include "core/program_folder.h"
#include "core/setting_value.h"
#include "prefs/prefs_host.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kDeleteKeyCode = 46;

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

}

NewspapersPage::NewspapersPage(PrefsHost& host, QWidget* parent)
    : SettingsPage(parent)
    , m_host(host)
    , m_tab(*this, *this)
    // On two lines: on one, the caption is wider than the tab.
    , m_connect(
          new QCheckBox(QStringLiteral("Each time the wake up alarm fires, load these newspapers\n(dial-up "
                                       "connections will have to auto-connect):"),
              this))
    , m_categories(new QComboBox(this))
    , m_journal(new QListWidget(this))
    , m_adresses(new QListWidget(this))
    , m_add(new QPushButton(QStringLiteral("A&dd >>"), this))
    , m_remove(new QPushButton(QStringLiteral("<< &Remove"), this))
    , m_preview(new QPushButton(QStringLiteral("&Preview"), this))
    , m_ownUrl(new QPushButton(QStringLiteral("Enter a web site address manually"), this))
    , m_name(new QLineEdit(this))
    , m_address(new QLineEdit(this))
    , m_clipping(new QCheckBox(QStringLiteral("Use the newspapers and web medias above to build a daily news "
                                              "clipping based on the following keywords:"),
          this))
    , m_keywords(new QLineEdit(this))
{
    // Given apart from the caption, which has a line break and a remark in brackets that a screen
    // reader would read out.
    m_connect->setAccessibleName(QStringLiteral("Each time the wake up alarm fires, load these newspapers"));
    m_categories->setAccessibleName(QStringLiteral("1. Select a category"));
    m_journal->setAccessibleName(QStringLiteral("2. Select a newspaper link"));
    m_adresses->setAccessibleName(QStringLiteral("3. Your final list is..."));
    m_add->setAccessibleName(QStringLiteral("Add"));
    m_remove->setAccessibleName(QStringLiteral("Remove"));
    m_preview->setAccessibleName(QStringLiteral("Preview"));
    m_ownUrl->setAccessibleName(m_ownUrl->text());
    m_name->setAccessibleName(QStringLiteral("Newspaper name to add"));
    m_address->setAccessibleName(QStringLiteral("Newspaper address to add"));
    m_clipping->setAccessibleName(QStringLiteral("Build a daily news clipping"));
    m_keywords->setAccessibleName(QStringLiteral("News clipping keywords"));

    // The boxes of the entry about to be added and the clipping's keywords lie outside the tab:
    // the list and the manual entry fill them.
    m_name->setText(m_tab.NomAMettre);
    m_address->setText(m_tab.AdrAMettre);
    for (QWidget* w : { static_cast<QWidget*>(m_name), static_cast<QWidget*>(m_address),
             static_cast<QWidget*>(m_clipping), static_cast<QWidget*>(m_keywords) })
        w->setVisible(false);

    auto* grid = new QGridLayout;
    grid->addWidget(heading(QStringLiteral("1. Select a category"), this), 0, 0);
    grid->addWidget(m_categories, 1, 0);
    grid->addWidget(heading(QStringLiteral("2. Select a newspaper link"), this), 2, 0);
    grid->addWidget(m_journal, 3, 0);
    grid->addWidget(
        new QLabel(QStringLiteral("* Double-clicking automatically adds to final list"), this), 4, 0);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addWidget(m_preview);
    buttons->addStretch();
    grid->addLayout(buttons, 3, 1);
    grid->addWidget(heading(QStringLiteral("3. Your final list is..."), this), 2, 2);
    grid->addWidget(m_adresses, 3, 2);
    grid->addWidget(m_ownUrl, 4, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_connect);
    layout->addLayout(grid);
    // Column by column: the catalogue, the buttons between, the final list.
    chainTabStops(
        this, { m_connect, m_categories, m_journal, m_add, m_remove, m_preview, m_adresses, m_ownUrl });

    // activated comes only from a choice by the user, so the setCurrentIndex() in Load() does not
    // run Categorie2_Click().
    connect(m_categories, &QComboBox::activated, this, [this](int index) {
        m_tab.Categorie2_Click(index);
        showTitles();
    });
    // Lists take the row from their selection and boxes their state from toggled: a screen
    // reader selects and toggles without a click.
    connect(m_connect, &QCheckBox::toggled, this, [this](bool on) { m_tab.ASconnect = on; });
    // Shared by the selection and the click below. A click on a new title runs it twice, first for
    // the changed selection and then for the click, so Journal_Click() has to bear being repeated
    // with the same title.
    const auto titleChosen = [this](const QString& title) {
        m_tab.Journal_Click(title);
        m_name->setText(m_tab.NomAMettre);
        m_address->setText(m_tab.AdrAMettre);
    };
    // Also fires when showTitles() empties the list while a title is selected. Nothing is chosen
    // then, and the entry about to be added stays as it was.
    connect(m_journal, &QListWidget::itemSelectionChanged, this, [this, titleChosen] {
        const QList<QListWidgetItem*> chosen = m_journal->selectedItems();
        if (!chosen.isEmpty())
            titleChosen(chosen.first()->text());
    });
    // A click on the title already chosen takes it again (after a manual entry changed the boxes).
    connect(m_journal, &QListWidget::itemClicked, this,
        [titleChosen](QListWidgetItem* item) { titleChosen(item->text()); });
    connect(m_journal, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_tab.Journal_DblClick(item->text());
        showFinalList();
    });
    // The boxes are copied into m_tab first because AddToList_Click() takes no arguments.
    // showFinalList() then shows whatever it left there, in the boxes as well as in the list.
    connect(m_add, &QPushButton::clicked, this, [this] {
        m_tab.NomAMettre = m_name->text();
        m_tab.AdrAMettre = m_address->text();
        m_tab.AddToList_Click();
        showFinalList();
    });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        m_tab.RemoveURL_Click();
        showFinalList();
    });
    connect(m_preview, &QPushButton::clicked, this, [this] {
        m_tab.AdrAMettre = m_address->text();
        m_tab.Prevoir_Click();
    });
    connect(m_ownUrl, &QPushButton::clicked, this, [this] { askOwnUrl(); });
    // Keeps m_tab.selected equal to the row in the final list, with -1 for no selection.
    // RemoveURL_Click() and Adresses_KeyUp() are given no row, so this has to be up to date before
    // they run.
    connect(m_adresses, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> chosen = m_adresses->selectedItems();
        m_tab.selected = chosen.isEmpty() ? -1 : m_adresses->row(chosen.first());
    });
    // The keywords can be edited only while the clipping is on. The switch goes straight into the
    // settings here, the keywords only at Save().
    connect(m_clipping, &QCheckBox::toggled, this, [this](bool ticked) {
        m_tab.NLclipping_Click(ticked);
        m_keywords->setEnabled(ticked);
        AppState::instance().settings.Clipping = ticked ? 1 : 0;
    });
    m_adresses->installEventFilter(this);
}

void NewspapersPage::Load(AppState& state)
{
    m_tab.ChargerListe(state);
    m_tab.ChargerEtats(ProgramFolder::path());
    // A working copy: adding and removing change m_tab.Adresses, and state.Adresses keeps the old
    // list until Save(). The selected row is reset with it, as a row from the earlier list could
    // point at another entry or past the end.
    m_tab.Adresses = state.Adresses;
    m_tab.selected = -1;
    // Only a stored 1 counts as on, here and for the clipping below; Save() writes back 1 or 0.
    m_tab.ASconnect = settingNumber(state.settings.DoCon) == 1;
    m_tab.Clipping = settingNumber(state.settings.Clipping) == 1;
    {
        // Unblocked, the toggled handler would call NLclipping_Click() and write the setting in
        // the middle of the fill. As the handler does not run, the keyword box is enabled or
        // disabled by hand after this block.
        const QSignalBlocker block(m_clipping);
        m_clipping->setChecked(m_tab.Clipping);
    }
    m_keywords->setEnabled(m_tab.Clipping);
    m_keywords->setText(state.settings.ClipKws.toString());

    m_categories->clear();
    m_categories->addItems(m_tab.Categorie2);
    // The titles belong to the category, so showTitles() follows, with the list m_tab holds for
    // it.
    m_categories->setCurrentIndex(m_tab.category);
    showTitles();
    showFinalList();
}

// Takes the list as m_tab holds it. The clipping switch is missing here because its toggled
// handler has stored it already.
void NewspapersPage::Save(AppState& state)
{
    state.Adresses = m_tab.Adresses;
    state.settings.DoCon = m_tab.ASconnect ? 1 : 0;
    state.settings.ClipKws = m_keywords->text();
}

void NewspapersPage::showTitles()
{
    m_journal->clear();
    m_journal->addItems(m_tab.Journal);
}

// The list, the selection and the check box as the logic left them.
void NewspapersPage::showFinalList()
{
    // Clearing the list drops its selection. Without the block the selection handler would set
    // m_tab.selected to -1 before setCurrentRow() reads it, and the row would be lost after each
    // change.
    const QSignalBlocker block(m_adresses);
    m_adresses->clear();
    m_adresses->addItems(m_tab.Adresses);
    m_adresses->setCurrentRow(m_tab.selected);
    // This box is not blocked: if its state changes, toggled writes the same value back into
    // m_tab.ASconnect.
    m_connect->setChecked(m_tab.ASconnect);
    m_name->setText(m_tab.NomAMettre);
    m_address->setText(m_tab.AdrAMettre);
}

// Asks for a name, then for an address, in two dialogs opened without blocking; each next step
// runs from finished. Cancelling the first does not end the sequence: the name becomes empty and
// the address is still asked for. A cancelled second dialog likewise gives an empty address, and
// OwnURL_Click() gets both texts as they are.
void NewspapersPage::askOwnUrl()
{
    auto* ask = new QInputDialog(this);
    ask->setWindowTitle(QStringLiteral("Solvane"));
    ask->setLabelText(NewspapersTab::kAskName);
    ask->setAttribute(Qt::WA_DeleteOnClose);
    connect(ask, &QInputDialog::finished, this, [this, ask](int result) {
        // The text is read while the dialog still exists; it deletes itself after closing, so the
        // name is handed on by value.
        const QString name = result == QDialog::Accepted ? ask->textValue() : QString();
        auto* second = new QInputDialog(this);
        second->setWindowTitle(QStringLiteral("Solvane"));
        second->setLabelText(NewspapersTab::kAskAddress);
        second->setTextValue(QStringLiteral("http://"));
        second->setAttribute(Qt::WA_DeleteOnClose);
        connect(second, &QInputDialog::finished, this, [this, second, name](int r) {
            ownUrlAnswered(name, r == QDialog::Accepted ? second->textValue() : QString());
        });
        second->open();
    });
    ask->open();
}

void NewspapersPage::ownUrlAnswered(const QString& name, const QString& address)
{
    m_tab.OwnURL_Click(name, address);
    showFinalList();
}

bool NewspapersPage::eventFilter(QObject* watched, QEvent* event)
{
    // Acts on the release of the key, and the constant passed on is the code Adresses_KeyUp() is
    // called with, not Qt's own value for the key. The release is consumed here; other events go
    // on to the base class.
    if (watched == m_adresses && event->type() == QEvent::KeyRelease
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        m_tab.Adresses_KeyUp(kDeleteKeyCode);
        showFinalList();
        return true;
    }
    return SettingsPage::eventFilter(watched, event);
}

void NewspapersPage::showMessage(const QString& text)
{
    m_host.showMessage(this, text);
}

void NewspapersPage::focusAddress()
{
    m_address->setFocus();
    m_address->selectAll();
}

// EtatF has no effect here. The result is the host's own answer to opening the address.
bool NewspapersPage::MontrerPage(const QString& a, int EtatF)
{
    (void)EtatF;
    return m_host.openPage(QUrl(a));
}
