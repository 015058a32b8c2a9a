#pragma once

#include "core/settings_store.h"

#include <QStringList>

class MainWindow;

// The steps of the start-up that belong to other parts of the program, with the detections a new
// user's defaults run (NewUserDetection: DetectIP, DetectBrowser). The running program hands the
// real one in (shell/wiring.cpp); tests hand in one that records. Nothing here waits for the
// user.
class StartupHost : public NewUserDetection {
public:
    virtual ~StartupHost() = default;

    // A first run: opens the setup wizard, whose end calls StartSLV. False when the program has
    // no wizard: the start then finishes the first run itself.
    virtual bool Setup() = 0;
    // Adds the tray icon and hides the main window.
    virtual void CreateIcon() = 0;
    // The tray record with the tip " Click Right Mouse Button ".
    virtual void addDisplayTrayIcon() = 0;
    // Removes the tray icon (identifier 1).
    virtual void removeTrayIcon() = 0;
    // Resets the countdown timer.
    virtual void ResetTimer() = 0;
    // Loads the reminders.
    virtual void LoaderReminders() = 0;
    // Computes the wake-up time and asks for a redraw.
    virtual void DisplayWUPTime() = 0;
    // The screen-saver check.
    virtual void TestSSaver() = 0;
};

// The main window's load: posts the greeting, clears "alarmts.txt" and starts the program
// (or leaves it to the setup wizard on a first run).
void Form_Load(MainWindow& sv, StartupHost& steps, const QStringList& arguments);

// True when "news.ini" exists. Otherwise creates the default settings and either hands over
// to the setup wizard (false) or, while there is none, finishes the first run itself (true).
bool TesterFichier(MainWindow& sv, StartupHost& steps);

// A first run without the wizard: the defaults CreateUser made are saved, as the wizard's
// end does, and the start goes on.
void finishFirstRunWithoutWizard();

// The start-up sequence: shapes the window, loads the settings and starts the scheduler.
void StartSLV(MainWindow& sv, StartupHost& steps, const QStringList& arguments);

// What the start finds that the user must hear of before the main window can show it (a lock it
// cannot take, a service that does not answer). Each is logged; once the start has loaded the
// settings and the reminders they are posted on the scroller together as one alert, with any
// alert those loads posted.
// A notice added after that is posted at once.
void addStartNotice(const QString& text);
// The same for what only the log needs ("log.txt" is begun afresh by the start).
void addStartLogEntry(const QString& text);

// The running program's window, where a notice added after the start goes (nullptr when the
// program ends). A new window's start posts what waits.
void registerStartNoticeWindow(MainWindow* sv);
