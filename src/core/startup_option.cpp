/*
 * Keeps one machine-wide startup entry in step with the OnStartup setting. A click first compares
 * the setting with the chosen option, then writes or deletes the entry only when the answer
 * changes between no start and some start. The entry's command line is built from the running
 * program's own path. The work runs inside trapped, and line is advanced before each step so that
 * it holds the last step reached.
 */
#include "core/startup_option.h"

#include "core/app_state.h"
#include "core/number_text.h"
#include "core/support_contact.h"
#include "core/trap.h"
#include "core/ui_port.h"
#include "platform/registry.h"

#include <QCoreApplication>

namespace {

const QString kRunValueName = QStringLiteral("Solvane");

void tellChangeFailed()
{
    UiPort::instance().showMessage(
        QStringLiteral("We were unable to make the change you requested. Please contact ")
        + SupportContact::contact()
        + QStringLiteral(" for support and describe what change you were trying to make."));
}

}

QString startupCommandLine(const QString& programPath)
{
    QString path = programPath;
    // Tripled quotes keep a quote inside the path when the command line is read back.
    path.replace(QLatin1Char('"'), QStringLiteral("\"\"\""));
    return QLatin1Char('"') + path + QStringLiteral("\" -startup");
}

QString startupCommandLine()
{
    return startupCommandLine(QCoreApplication::applicationFilePath());
}

void ASStartup_Click(int Index, bool UserInit)
{
    if (!UserInit)
        return;
    trapped(
        QStringLiteral("ASStartup_Click"),
        [&](int& line) {
            QVariant& onStartup = AppState::instance().settings.OnStartup;
            line = 10;
            // Only zero against non-zero matters here, so 1 and 2 both count as already starting
            // and a click between them returns early.
            const bool startsNow = NumberText::leadingNumber(onStartup.toString()) != 0;
            if (Index == 1 || Index == 2) {
                line = 20;
                if (startsNow)
                    return;
                line = 30;
                // The setting takes the new value only after the entry is written, so it cannot
                // announce a start that has no entry.
                if (WriteRegString(
                        RegRoot::LocalMachine, Registry::kRunKey, kRunValueName, startupCommandLine()))
                    onStartup = Index;
                else
                    tellChangeFailed();
            } else if (Index == 0) {
                line = 40;
                if (!startsNow)
                    return;
                line = 50;
                if (!DeleteRegValue(RegRoot::LocalMachine, Registry::kRunKey, kRunValueName))
                    tellChangeFailed();
                onStartup = 0;
            }
        },
        TrapPolicy::UnlessTestMode, TrapText::Ligne);
}
