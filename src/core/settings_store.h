#pragma once

#include <QString>
#include <QVariant>

struct AppState;

// The settings files of the program folder: "news.ini" (the settings line), "sv.ini" (the
// binary record) and the list files.

// What a new user's defaults ask of the rest of the program. The running program's start-up
// hands in the real one (the news side's dial-up look-up and browser detection); tests hand in a
// quiet one (tests/support/quiet_new_user.h).
class NewUserDetection {
public:
    virtual ~NewUserDetection() = default;
    // DetectIP: the dial-up connection's name (empty when none, or when the answer comes later);
    // sets ChoixConnexion to 0 when it finds one.
    virtual QString DetectIP(AppState& st) = 0;
    // DetectBrowser: sets Browser.
    virtual void DetectBrowser(AppState& st) = 0;
};

// Sets every default of a new user in the state and returns true; writes nothing to disk.
bool CreateUser(NewUserDetection& detect);
// Saves every settings file ("reminders.txt" only once AppState::remindersLoaded says the
// reminders loader has read it). Does nothing while the setup wizard blocks saving, while a load
// runs, or before the state holds loaded or new-user settings. A full disk or a folder that
// cannot be written keeps the previous files and is told once on the scroller; the settings in
// memory stay in use.
void SaveChanges();
// Loads every settings file into the state; a settings line that is missing or cannot be read
// gets a new user's defaults, found with detect.
void LoaderVar(NewUserDetection& detect);
// Tells the user that some settings had to be reset.
void AlertReset();
// settingTrue (core/setting_value.h).
bool ReturnFalseTrue(const QVariant& var);
// True when f names an existing file.
bool CheckFile(const QString& f);
