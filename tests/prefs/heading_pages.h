#pragma once

#include "prefs/prefs_pages.h"
#include "prefs/settings_page.h"

// Pages that show each place's heading only, for a dialog whose other parts' pages a test does
// not look at.
class HeadingPages final : public PrefsPageMaker {
public:
    SettingsPage* makePage(PrefsPages::Place place, PrefsHost&) override
    {
        return new HeadingPage(PrefsPages::heading(place));
    }
};
