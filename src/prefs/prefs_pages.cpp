/*
 * Keeps one replaceable factory for each place in the dialog and builds pages from them, falling
 * back to a page with just a bold heading. Factories must be set before make runs, as pages
 * already built are not replaced.
 */
#include "prefs/prefs_pages.h"

#include "prefs/settings_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include <array>

namespace PrefsPages {
namespace {
    std::array<Factory, PlaceCount>& factories()
    {
        // Created on first use, so a feature may register even during static initialisation.
        static std::array<Factory, PlaceCount> f;
        return f;
    }
}

void setFactory(Place place, Factory factory)
{
    factories()[place] = std::move(factory);
}

QString heading(Place place)
{
    switch (place) {
    case Newspapers:
        return QStringLiteral("Newspapers");
    case Reminders:
        return QStringLiteral("Additional Alarms and Reminders");
    case Connection:
        return QStringLiteral("Internet Connection Options");
    case Playlists:
        return QStringLiteral("Playlists");
    case PlaceCount:
        break;
    }
    return {};
}

SettingsPage* make(Place place, PrefsHost& host)
{
    // Both an empty factory and one that returns null lead to the heading, so the caller gets a
    // page either way.
    if (const Factory& f = factories()[place])
        if (SettingsPage* page = f(host))
            return page;
    return new HeadingPage(heading(place));
}

}

HeadingPage::HeadingPage(const QString& heading, QWidget* parent)
    : SettingsPage(parent)
{
    auto* label = new QLabel(heading, this);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(8, 4, 8, 4);
    l->addWidget(label);
    l->addStretch(1);
}
