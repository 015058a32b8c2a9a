/*
 * Holds the state behind the newspaper picker: choosing a region or category fills the title list,
 * choosing a title sets the name and address, and adding joins them into one entry. ChargerListe
 * has to run before ChargerEtats, because it empties Categorie2 and supplies the records in which
 * the first category's titles are looked up. Jsource remembers which half of the catalogue the
 * titles came from, so that a chosen title is looked up in the same half.
 */
#include "news/newspapers_tab.h"

#include "core/app_state.h"
#include "core/tagged_line.h"
#include "core/text_file.h"
#include "news/link_extractor.h"
#include "news/page_opener.h"

#include <algorithm>

namespace {

constexpr qint64 kCategoriesReadLimit = 1024 * 1024;
constexpr int kDeleteKey = 46;

}

bool isRefusedAddress(const QString& address)
{
    // The length is tested first, so at(0) is not reached on an empty address.
    if (address.size() < 3 || address.at(0).unicode() < '!')
        return true;
    for (const QChar c : address) {
        if (c == QLatin1Char('"') || c == QLatin1Char('@') || c == QLatin1Char(')') || c == QLatin1Char('('))
            return true;
    }
    return false;
}

NewspapersTab::NewspapersTab(NewspapersTabView& view, PageOpener& opener)
    : m_view(view)
    , m_opener(opener)
{
}

void NewspapersTab::ChargerListe(const AppState& state)
{
    ListeJ[0] = state.ListeJ[0];
    ListeJ[1] = state.ListeJ[1];
    Etat.clear();
    Categorie2.clear();
    Journal.clear();
    category = -1;
}

void NewspapersTab::ChargerEtats(const QString& folder)
{
    // Line ends of any kind end a line, so a category keeps no carriage return. An empty or
    // missing file gives an empty list.
    Categorie2
        = TextFile::readLines(folder + QStringLiteral("/categories.txt"), nullptr, kCategoriesReadLimit);
    if (!Categorie2.isEmpty())
        Categorie2_Click(0);
}

void NewspapersTab::listTitles(const QStringList& records, const QString& value, int source)
{
    Journal.clear();
    for (const QString& record : records) {
        if (Contenu(QStringLiteral("S"), record) == value)
            Journal.append(Contenu(QStringLiteral("T"), record));
    }
    // Letter case does not count in the order, and titles that differ in case alone keep their
    // catalogue order because the sort is stable.
    std::stable_sort(Journal.begin(), Journal.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    Jsource = source;
}

void NewspapersTab::Categorie2_Click(int index)
{
    if (index < 0 || index >= Categorie2.size())
        return;
    category = index;
    listTitles(ListeJ[1], Categorie2[index], 1);
}

void NewspapersTab::Etat_Click(int index)
{
    if (index < 0 || index >= Etat.size())
        return;
    listTitles(ListeJ[0], Etat[index], 0);
}

void NewspapersTab::Journal_Click(const QString& title)
{
    NomAMettre = title;
    // The scan goes on after a match, so of several records with this title the last one's address
    // stands.
    for (const QString& record : std::as_const(ListeJ[Jsource == 0 ? 0 : 1])) {
        if (Contenu(QStringLiteral("T"), record) == title)
            AdrAMettre = Contenu(QStringLiteral("U"), record);
    }
}

void NewspapersTab::Journal_DblClick(const QString& title)
{
    // The title must be taken first: AddToList_Click works from NomAMettre and AdrAMettre alone.
    Journal_Click(title);
    AddToList_Click();
}

void NewspapersTab::AddToList_Click()
{
    ASconnect = true;
    if (NomAMettre.isEmpty()) {
        m_view.showMessage(kNoName);
        return;
    }
    // An address that already names a web scheme, in any letter case, keeps it.
    const QString lower = lowerSameLength(AdrAMettre);
    if (!lower.contains(QLatin1String("http://")) && !lower.contains(QLatin1String("https://"))) {
        m_view.showMessage(kHttpAdded);
        // Done before the check below, so the refusal test sees the address in the form in which
        // it would be stored.
        AdrAMettre = QStringLiteral("http://") + AdrAMettre;
    }
    if (isRefusedAddress(AdrAMettre)) {
        m_view.focusAddress();
        return;
    }
    Adresses.append(NomAMettre + QStringLiteral(" @ ") + AdrAMettre);
    selected = static_cast<int>(Adresses.size() - 1);
}

void NewspapersTab::OwnURL_Click(const QString& name, const QString& address)
{
    NomAMettre = name;
    AdrAMettre = address;
    Adresses.append(NomAMettre + QStringLiteral(" @ ") + AdrAMettre);
}

void NewspapersTab::RemoveURL_Click()
{
    if (Adresses.isEmpty() || selected < 0 || selected >= Adresses.size())
        return;
    Adresses.removeAt(selected);
    // Nothing stays selected, so a second press of Delete removes nothing until selected is set
    // again.
    selected = -1;
}

void NewspapersTab::Adresses_KeyUp(int keyCode)
{
    if (keyCode == kDeleteKey)
        RemoveURL_Click();
}

void NewspapersTab::Prevoir_Click()
{
    const bool invalid = AdrAMettre.size() < 3 || AdrAMettre.contains(QLatin1Char('"'))
        || AdrAMettre.contains(QLatin1Char('@')) || AdrAMettre.contains(QLatin1Char(')'))
        || AdrAMettre.contains(QLatin1Char('('));
    if (invalid) {
        m_view.showMessage(kInvalid);
        m_view.focusAddress();
        return;
    }
    // Opens the address for a look; the final list is not changed.
    m_opener.MontrerPage(AdrAMettre, 1);
}

void NewspapersTab::NLclipping_Click(bool ticked)
{
    Clipping = ticked;
    KwsEnabled = ticked;
}
