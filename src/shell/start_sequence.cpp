#include "shell/start_sequence.h"

#include "core/app_error.h"
#include "core/app_state.h"
#include "core/logging.h"
#include "core/program_folder.h"
#include "core/settings_store.h"
#include "core/support_contact.h"
#include "core/text_file.h"
#include "core/trap.h"
#include "platform/clock.h"
#include "shell/main_window.h"

#include <QCoreApplication>

#include <utility>

namespace {

MainWindow* g_window = nullptr;

struct StartNotices {
    QStringList alerts;
    QStringList logEntries;
    bool posted = false; // the start has posted them; new ones go out at once
};

StartNotices& startNotices()
{
    static StartNotices notices;
    return notices;
}

void logStartNotice(const QString& text)
{
    SaveLog(text);
    try {
        TSlog(text);
    } catch (const AppError&) {
        // the entry stays in the debug list
    }
}

// Posts what waited for the window, once the stored files are loaded. The scroller shows one
// alert at a time: one that the loads put up stays in it.
void postStartNotices(MainWindow& sv)
{
    StartNotices& n = startNotices();
    n.posted = true;
    for (const QString& entry : std::exchange(n.logEntries, {}))
        logStartNotice(entry);
    QStringList alerts = std::exchange(n.alerts, {});
    if (alerts.isEmpty())
        return;
    for (const QString& alert : alerts)
        logStartNotice(alert);
    if (sv.scroller().currentLevel == QLatin1String("alert"))
        alerts.prepend(sv.scroller().fullMessage);
    sv.AddLabMess(alerts.join(QStringLiteral("\n\n")), QStringLiteral("alert"));
}

}

void addStartNotice(const QString& text)
{
    StartNotices& n = startNotices();
    if (!n.posted || !g_window) {
        n.alerts.append(text);
        return;
    }
    logStartNotice(text);
    g_window->AddLabMess(text, QStringLiteral("alert"));
}

void addStartLogEntry(const QString& text)
{
    StartNotices& n = startNotices();
    if (n.posted && g_window)
        logStartNotice(text);
    else
        n.logEntries.append(text);
}

void registerStartNoticeWindow(MainWindow* sv)
{
    g_window = sv;
    startNotices().posted = false; // a new program: its start posts what waits
}

void Form_Load(MainWindow& sv, StartupHost& steps, const QStringList& arguments)
{
    trapped(QStringLiteral("FORM_Load"), [&](int& line) {
        line = 1;
        sv.AddLabMess(QStringLiteral("Welcome To Solvane"), QStringLiteral("regular"));
        line = 2;
        resetAlarmTsFile();
        line = 3;
        if (!TesterFichier(sv, steps)) {
            sv.hide();
            return;
        }
        StartSLV(sv, steps, arguments);
    });
}

bool TesterFichier(MainWindow& sv, StartupHost& steps)
{
    bool found = true;
    trapped(QStringLiteral("TesterFichier"), [&](int& line) {
        line = 1;
        // A folder where the settings line belongs is no new user: the wizard would save a new
        // user's settings over the rest of the user's files.
        const QString news = ProgramFolder::file(QStringLiteral("news.ini"));
        if (CheckFile(news) || TextFile::takenByNonFile(news))
            return;
        line = 2;
        CreateUser(steps);
        if (steps.Setup()) {
            sv.hide();
            found = false;
            return;
        }
        line = 3;
        // The first save stores the window's position too: centre it first, so that the next
        // start does not put it in a corner.
        sv.Centrer();
        finishFirstRunWithoutWizard();
    });
    return found;
}

void finishFirstRunWithoutWizard()
{
    AppState::instance().SaveBlocked = false;
    SaveChanges();
}

void StartSLV(MainWindow& sv, StartupHost& steps, const QStringList& arguments)
{
    trapped(
        QStringLiteral("StartSLV"),
        [&](int& line) {
            AppState& s = AppState::instance();
            line = 1;
            s.StartTime = Clock::instance().now();
            line = 2;
            deleteLogFile();
            line = 3;
            s.DifficultyNames = { QStringLiteral("1- Slow Motion Brain   "),
                QStringLiteral("2- Not too hard please "), QStringLiteral("3- Com'on, bring it on!") };
            line = 5;
            s.LastTickSeconds = Clock::instance().secondsSinceMidnight();
            line = 6;
            CreateEllipseFromWindow(&sv);
            line = 7;
            sv.RepositionControls();
            line = 8;
            steps.CreateIcon();
            line = 9;
            steps.ResetTimer();
            line = 10;
            s.record.AlarmOn = 1;
            line = 11;
            s.CountdownSeconds = -1;
            line = 12;
            s.SleepFadeEnd = -1;
            line = 13;
            s.LastMinuteHandled = -1;
            line = 14;
            sv.Centrer();
            line = 15;
            s.RefireGuard = 0;
            line = 16;
            sv.AfficherAlarme();
            line = 17;
            sv.DisplayCurTime();
            line = 18;
            // Normal, not just shown: without a tray the icon step above minimizes the window.
            sv.showNormal();
            line = 19;
            LoaderVar(steps);
            // The use counter is the one just loaded: this message is for the first starts only.
            // It does not push aside an alert of the load.
            line = 4;
            if (s.settings.FirstTimer < 8 && sv.scroller().currentLevel != QLatin1String("alert")
                && SupportContact::offered())
                sv.AddLabMess(
                    QStringLiteral("Questions? Write to us (click here)"), QStringLiteral("regular"));
            line = 20;
            steps.LoaderReminders();
            postStartNotices(sv);
            line = 21;
            sv.update();
            line = 22;
            steps.addDisplayTrayIcon();
            line = 23;
            if (s.settings.FirstTimer < 100)
                ++s.settings.FirstTimer;
            line = 24;
            if (s.FirstSetupRunning)
                s.FirstSetupRunning = false;
            line = 25;
            steps.removeTrayIcon();
            line = 26;
            steps.DisplayWUPTime();
            sv.refreshWakeUpDisplay();
            line = 27;
            sv.startScheduler();
            line = 28;
            if (s.settings.vDontShow.toInt() == 0)
                steps.TestSSaver();
            line = 29;
            const bool startupWord = arguments.join(QLatin1Char(' ')).contains(QLatin1String("startup"));
            if (startupWord && s.settings.OnStartup.toInt() == 2) {
                QCoreApplication::processEvents();
                steps.CreateIcon();
            }
        },
        TrapPolicy::UnlessTestMode);
}
