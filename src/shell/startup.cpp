#include "shell/startup.h"

#include "core/app_error.h"
#include "core/app_state.h"
#include "core/program_folder.h"
#include "platform/media_player.h"
#include "shell/alarm_clock.h"
#include "shell/main_window.h"
#include "shell/shell_ui_port.h"
#include "shell/single_instance.h"
#include "shell/skin_accessibility.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

// The caller's hooks, with the running program's where the caller left one empty.
StartupHooks withDefaults(StartupHooks given, const StartupHooks& running)
{
    const auto fill = [](auto& mine, const auto& theirs) {
        if (!mine)
            mine = theirs;
    };
    fill(given.Setup, running.Setup);
    fill(given.CreateIcon, running.CreateIcon);
    fill(given.addDisplayTrayIcon, running.addDisplayTrayIcon);
    fill(given.removeTrayIcon, running.removeTrayIcon);
    fill(given.ResetTimer, running.ResetTimer);
    fill(given.LoaderReminders, running.LoaderReminders);
    fill(given.DisplayWUPTime, running.DisplayWUPTime);
    fill(given.Timer1_Timer, running.Timer1_Timer);
    fill(given.TestSSaver, running.TestSSaver);
    fill(given.MontrerSetup, running.MontrerSetup);
    return given;
}

}

int runSolvane(int argc, char** argv, const StartupHooks& hooks)
{
    prepareMediaBackend();
    QApplication app(argc, argv);
    installSkinAccessibility();
    QApplication::setApplicationName(QStringLiteral("solvane"));
    AppState& s = AppState::instance();

    // Errors of the start-up itself end it quietly: there is no window to report them in.
    try {
        QDir().mkpath(ProgramFolder::path());
        if (QFileInfo::exists(ProgramFolder::file(QStringLiteral("testmode.txt"))))
            s.TestMode = true;
        s.DefaultSoundPath = ProgramFolder::file(QStringLiteral("SND-Extreme - tada.mp3"));

        SingleInstance instance;
        const SingleInstance::Outcome lock = instance.acquire();
        if (lock == SingleInstance::Outcome::Failed) {
            std::fprintf(stderr, "Solvane cannot start: %s\n", qPrintable(instance.error()));
            return 1;
        }
        if (lock == SingleInstance::Outcome::HeldElsewhere) {
            SingleInstance::requestShow();
            QCoreApplication::processEvents();
            return 0;
        }

        QApplication::setApplicationDisplayName(QStringLiteral("Solvane"));
        ProgramFolder::installSuppliedFiles();

        MainWindow sv;
        ShellUiPort port(&sv);
        UiPort::install(&port);
        sv.MontrerSetup = hooks.MontrerSetup;
        sv.showPreferencesAgain = hooks.MontrerSetup;
        AlarmClock alarmClock(sv);
        port.setUnloadAll([&alarmClock] { alarmClock.quitSequence().UnloadAllAndEnd(); });
        const StartupHooks running = withDefaults(hooks, alarmClock.startupHooks());
        const QStringList arguments = QCoreApplication::arguments().mid(1);
        registerRunningProgram(&sv, &running, arguments);

        Form_Load(sv, running, arguments);
        const int code = QApplication::exec();

        registerRunningProgram(nullptr, nullptr, {});
        UiPort::install(nullptr);
        return code;
    } catch (const AppError&) {
        return 1;
    }
}
