#pragma once

#include <QString>
#include <QVariant>

#include <functional>

struct AppState;

// The settings files of the program folder: "news.ini" (the settings line), "sv.ini" (the
// binary record) and the list files.

// Sets every default of a new user in the state and returns true; writes nothing to disk.
bool CreateUser();
// Saves every settings file ("reminders.txt" only once AppState::remindersLoaded says the
// reminders loader has read it). Does nothing while the setup wizard blocks saving, while a load
// runs, or before the state holds loaded or new-user settings. A full disk or a folder that
// cannot be written keeps the previous files and is told once on the scroller; the settings in
// memory stay in use.
void SaveChanges();
// Loads every settings file into the state.
void LoaderVar();
// Tells the user that some settings had to be reset.
void AlertReset();
// settingTrue (core/setting_value.h).
bool ReturnFalseTrue(const QVariant& var);
// True when f names an existing file.
bool CheckFile(const QString& f);

// The detections CreateUser runs for a new user; their subsystems install the real ones.
struct NewUserDetection {
    // Returns the dial-up connection's name (empty when none) and sets ChoixConnexion to 0
    // when it finds one.
    std::function<QString(AppState&)> DetectIP = [](AppState&) { return QString(); };
    // Sets Browser.
    std::function<void(AppState&)> DetectBrowser;
    // The time-format code of a new user (1: 12-hour clock).
    std::function<int()> DetectTimeFormat = [] { return 1; };
    // Places the alarm-off banner by AlarmOn.
    std::function<void(AppState&)> AfficherAlarme = [](AppState&) {};

    NewUserDetection();
};
NewUserDetection& newUserDetection();
