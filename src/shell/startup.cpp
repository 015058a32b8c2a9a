#include "shell/startup.h"

#include "core/app_error.h"
#include "core/app_state.h"
#include "core/program_folder.h"
#include "platform/media_player.h"
#include "shell/single_instance.h"
#include "shell/skin_accessibility.h"
#include "shell/wiring.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

int runSolvane(int argc, char** argv)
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

        RunningProgram program(QCoreApplication::arguments().mid(1));
        const QStringList unconnected = program.unconnectedServices();
        for (const QString& problem : unconnected)
            qCritical("%s", qPrintable(problem));
        program.start();
        return QApplication::exec();
    } catch (const AppError&) {
        return 1;
    }
}
