#include "shell/startup.h"

#include "core/app_error.h"
#include "core/app_state.h"
#include "core/program_folder.h"
#include "platform/media_player.h"
#include "shell/single_instance.h"
#include "shell/skin_accessibility.h"
#include "shell/start_sequence.h"
#include "shell/wiring.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QThreadPool>

#include <cstdio>

namespace {

// The face changes a few small pictures a minute. Shared-memory image transfers make every
// repaint wait for the X server's answer; plain ones are sent without a round trip. The choice
// is read when the display connection opens, and the programs we start keep their own.
class PlainImageTransfers {
public:
    PlainImageTransfers()
        : m_set(!qEnvironmentVariableIsSet(kName))
    {
        if (m_set)
            qputenv(kName, "1");
    }
    void connectionOpened()
    {
        if (m_set)
            qunsetenv(kName);
        m_set = false;
    }

private:
    static constexpr const char* kName = "QT_XCB_NO_MITSHM";
    bool m_set;
};

}

int runSolvane(int argc, char** argv)
{
    prepareMediaBackend();
    PlainImageTransfers imageTransfers;
    QApplication app(argc, argv);
    imageTransfers.connectionOpened();
    // Drawing the skin at start spreads its fills over the global pool's threads; once it is
    // drawn they need not wait half a minute for more work.
    QThreadPool::globalInstance()->setExpiryTimeout(2000);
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
        // A lock that cannot be taken does not keep the alarm clock from running; the user hears
        // that a second start could now run beside this one.
        if (lock == SingleInstance::Outcome::Failed) {
            std::fprintf(stderr, "Solvane cannot lock its folder: %s\n", qPrintable(instance.error()));
            addStartNotice(QStringLiteral("Solvane cannot make sure that it runs only once (%1). If it is "
                                          "started again, a second Solvane may run and ring beside this one.")
                               .arg(instance.error()));
        } else if (!instance.note().isEmpty()) {
            std::fprintf(stderr, "Solvane: %s\n", qPrintable(instance.note()));
            addStartLogEntry(QStringLiteral("Single instance: ") + instance.note());
        }
        if (lock == SingleInstance::Outcome::HeldElsewhere) {
            SingleInstance::requestShow();
            QCoreApplication::processEvents();
            return 0;
        }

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
