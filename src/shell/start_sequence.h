#pragma once

#include <QStringList>

#include <functional>

class MainWindow;

// Steps of the start-up that belong to other parts of the program. shell/wiring.cpp connects
// every one (or lists it as pending, and the start-up then skips it).
struct StartupHooks {
    std::function<void()> Setup; // loads the setup wizard (first run); it calls StartSLV at its end
    std::function<void()> CreateIcon; // adds the tray icon and hides the main window
    std::function<void()> addDisplayTrayIcon; // the tray record with the tip " Click Right Mouse Button "
    std::function<void()> removeTrayIcon; // removes the tray icon (identifier 1)
    std::function<void()> ResetTimer; // countdown timer
    std::function<void()> LoaderReminders;
    std::function<void()> DisplayWUPTime; // computes the wake-up time and asks for a redraw
    std::function<void()> TestSSaver; // the screen-saver check
};

// The main window's load: posts the greeting, clears "alarmts.txt" and starts the program
// (or leaves it to the setup wizard on a first run).
void Form_Load(MainWindow& sv, const StartupHooks& hooks, const QStringList& arguments);

// True when "news.ini" exists. Otherwise creates the default settings and either hands over
// to the setup wizard (false) or, while there is none, finishes the first run itself (true).
bool TesterFichier(MainWindow& sv, const StartupHooks& hooks);

// A first run without the wizard: the defaults CreateUser made are saved, as the wizard's
// end does, and the start goes on.
void finishFirstRunWithoutWizard();

// The start-up sequence: shapes the window, loads the settings and starts the scheduler.
void StartSLV(MainWindow& sv, const StartupHooks& hooks, const QStringList& arguments);
// The same for the window and hooks of the running program (the wizard's end calls this).
void StartSLV();

// What the start finds that the user must hear of before the main window can show it (a lock it
// cannot take, a service that does not answer). Each is logged; once the start has loaded the
// settings and the reminders they are posted on the scroller together as one alert, with any
// alert those loads posted.
// A notice added after that is posted at once.
void addStartNotice(const QString& text);
// The same for what only the log needs ("log.txt" is begun afresh by the start).
void addStartLogEntry(const QString& text);

// Where StartSLV() finds the running program's window, hooks and command line.
void registerRunningProgram(MainWindow* sv, const StartupHooks* hooks, const QStringList& arguments);
