#pragma once

#include <QString>
#include <QStringList>

#include <array>

class PageOpener;
struct AppState;

// What the Newspapers tab's logic needs of its window.
class NewspapersTabView {
public:
    virtual ~NewspapersTabView() = default;
    virtual void showMessage(const QString& text) = 0; // tells the user the text
    // Moves the focus to the address box and selects its text.
    virtual void focusAddress() = 0;
};

// The newspaper catalogue and the user's final list, as the Newspapers tab works them: pick a
// category, then a title; its address comes from the catalogue; the entry "<name> @ <address>"
// goes into the final list `Adresses`.
class NewspapersTab {
public:
    NewspapersTab(NewspapersTabView& view, PageOpener& opener);

    // Copies the catalogue lists of the state (region list 0, category list 1).
    void ChargerListe(const AppState& state);
    // Reads "categories.txt" of `folder` into Categorie2 and chooses the first category.
    void ChargerEtats(const QString& folder);

    // A category chosen: Journal lists its titles.
    void Categorie2_Click(int index);
    // A region chosen: Journal lists its titles.
    void Etat_Click(int index);
    // A title chosen: it and its catalogue address become the entry to add.
    void Journal_Click(const QString& title);
    // A title chosen and added.
    void Journal_DblClick(const QString& title);
    // Adds the entry to Adresses, with "http://" in front (and a word to the user) when it names
    // no web scheme; an entry without a name, or whose address is refused, is not added.
    void AddToList_Click();
    // The answers of the two questions (the window asks them; a cancelled one is "").
    void OwnURL_Click(const QString& name, const QString& address);
    // Removes the selected entry of Adresses.
    void RemoveURL_Click();
    // The Delete key removes the selected entry.
    void Adresses_KeyUp(int keyCode);
    // Opens the address of the entry to add, for a look before adding it.
    void Prevoir_Click();
    // The news clipping box: turns the clipping, and its keywords, on or off.
    void NLclipping_Click(bool ticked);

    std::array<QStringList, 2> ListeJ; // 0 regions, 1 categories: catalogue record lines
    QStringList Etat;
    QStringList Categorie2;
    int category = -1;
    QStringList Journal; // titles, in alphabetical order
    int Jsource = 1;
    QString NomAMettre = QStringLiteral("[Enter a newspaper name...]");
    QString AdrAMettre = QStringLiteral("http://www.[newspaper].com");
    QStringList Adresses;
    int selected = -1; // selected item of Adresses, -1 none
    bool ASconnect = false;
    bool Clipping = false;
    bool KwsEnabled = false;

    static inline const QString kNoName
        = QStringLiteral("Can't add a web site with no name. Please add a name");
    static inline const QString kHttpAdded
        = QStringLiteral("URL did not contain 'http://'. It has been added automatically");
    static inline const QString kInvalid = QStringLiteral("You must provide a valid web adress");
    static inline const QString kAskName = QStringLiteral("Enter the name of the web site to add");
    static inline const QString kAskAddress = QStringLiteral("Enter the web site address");

private:
    void listTitles(const QStringList& records, const QString& value, int source);

    NewspapersTabView& m_view;
    PageOpener& m_opener;
};

// An address the list cannot take: too short, holding a quote, "@" or a bracket, or starting
// with a blank or a control character.
bool isRefusedAddress(const QString& address);
