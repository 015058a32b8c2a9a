#pragma once

class PrefsHost;
class QString;
class SettingsPage;

// The places in the preferences dialog for pages other parts of the program build.
namespace PrefsPages {

enum Place {
    Newspapers, // the "Newspapers" tab
    Reminders, // the "Reminders" tab (its sound panel goes below the page)
    Connection, // the Internet connection options at the top of the "Preferences" tab
    Playlists, // the "Playlists" tab, shown in test mode only
    PlaceCount
};

// The place's heading, as its tab or its page shows it.
QString heading(Place place);

}
