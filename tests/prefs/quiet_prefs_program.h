#pragma once

#include "news/page_opener.h"
#include "prefs/prefs_pages.h"
#include "prefs/settings_page.h"
#include "prefs/standard_prefs_host.h"

// What StandardPrefsHost asks of the running program, answered quietly: the timer and the trial
// question do nothing, and each place shows its heading only. A test overrides what it watches.
class QuietPrefsProgram : public StandardPrefsHost::Program {
public:
    void enableSchedulerTimer() override { }
    void askTrialQuestion(bool) override { }
    SettingsPage* makePage(PrefsPages::Place place, PrefsHost&) override
    {
        return new HeadingPage(PrefsPages::heading(place));
    }
};

// A page opener that opens nothing and says so.
class QuietPageOpener : public PageOpener {
public:
    bool MontrerPage(const QString&, int) override { return false; }
};
