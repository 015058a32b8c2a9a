#pragma once

#include "news/newspapers_tab.h"
#include "news/page_opener.h"
#include "prefs/settings_page.h"

class PrefsHost;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// The "Newspapers" tab: the catalogue by category, the final list of newspapers and whether
// they load after the wake-up alarm. The logic is NewspapersTab's; this page shows it.
class NewspapersPage final : public SettingsPage, private NewspapersTabView, private PageOpener {
    Q_OBJECT
public:
    explicit NewspapersPage(PrefsHost& host, QWidget* parent = nullptr);

    void Load(AppState& state) override;

    NewspapersTab& tab() { return m_tab; }
    QCheckBox* aConnect() const { return m_connect; }
    QComboBox* aCategorie2() const { return m_categories; }
    QListWidget* aJournal() const { return m_journal; }
    QListWidget* aAdresses() const { return m_adresses; }
    QPushButton* aAddToList() const { return m_add; }
    QPushButton* aRemoveURL() const { return m_remove; }
    QPushButton* aPrevoir() const { return m_preview; }
    QPushButton* aOwnURL() const { return m_ownUrl; }

    // The two answers of the manual entry (a cancelled question answers "").
    void ownUrlAnswered(const QString& name, const QString& address);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Save(AppState& state) override;
    void showMessage(const QString& text) override;
    void focusAddress() override;
    bool MontrerPage(const QString& a, int EtatF) override;

    void showTitles();
    void showFinalList();
    void askOwnUrl();

    PrefsHost& m_host;
    NewspapersTab m_tab;
    QCheckBox* m_connect;
    QComboBox* m_categories;
    QListWidget* m_journal;
    QListWidget* m_adresses;
    QPushButton* m_add;
    QPushButton* m_remove;
    QPushButton* m_preview;
    QPushButton* m_ownUrl;
    QLineEdit* m_name; // NomAMettre: filled by the title list and the manual entry, never typed in
    QLineEdit* m_address; // AdrAMettre
    QCheckBox* m_clipping;
    QLineEdit* m_keywords;
};
