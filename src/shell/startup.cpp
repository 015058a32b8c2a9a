#include "shell/startup.h"

#include "core/app_error.h"
#include "core/app_state.h"
#include "core/program_folder.h"
#include "shell/main_window.h"
#include "shell/shell_ui_port.h"
#include "shell/single_instance.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

int runSolvane(int argc, char** argv, const StartupHooks& hooks)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("solvane"));
    AppState& s = AppState::instance();

    // Errors of the start-up itself end it quietly: there is no window to report them in.
    try {
        QDir().mkpath(ProgramFolder::path());
        if (QFileInfo::exists(ProgramFolder::file(QStringLiteral("testmode.txt"))))
            s.TestMode = true;
        s.DefaultSoundPath = ProgramFolder::file(QStringLiteral("SND-Extreme - tada.mp3"));

        SingleInstance instance;
        if (!instance.acquire()) {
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
        const QStringList arguments = QCoreApplication::arguments().mid(1);
        registerRunningProgram(&sv, &hooks, arguments);

        Form_Load(sv, hooks, arguments);
        const int code = QApplication::exec();

        registerRunningProgram(nullptr, nullptr, {});
        UiPort::install(nullptr);
        return code;
    } catch (const AppError&) {
        return 1;
    }
}
