#pragma once

#include <functional>

class PrefsHost;
class QString;
class SettingsPage;

// The pages other features put into the preferences dialog. A feature registers its factory
// once at start; a place with no factory shows its heading only.
namespace PrefsPages {

enum Place {
    Newspapers, // the "Newspapers" tab
    Reminders, // the "Reminders" tab (its sound panel goes below the page)
    Connection, // the Internet connection options at the top of the "Preferences" tab
    Playlists, // the "Playlists" tab, shown in test mode only
    PlaceCount
};

using Factory = std::function<SettingsPage*(PrefsHost& host)>;

void setFactory(Place place, Factory factory); // an empty factory goes back to the heading
// A new page for the place: the feature's own, or its heading.
SettingsPage* make(Place place, PrefsHost& host);
QString heading(Place place);

}
