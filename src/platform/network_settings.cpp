/*
 * Walks a fixed list of settings programs and starts the first one present on PATH as a detached
 * process, which can therefore outlive this program; its exit status is not seen here.
 */
#include "platform/network_settings.h"

#include <QProcess>
#include <QStandardPaths>

namespace NetworkSettings {

const QList<Program>& knownPrograms()
{
    static const QList<Program> programs {
        { QStringLiteral("nm-connection-editor"), {} },
        { QStringLiteral("gnome-control-center"), { QStringLiteral("network") } },
        { QStringLiteral("systemsettings"), { QStringLiteral("kcm_networkmanagement") } },
        { QStringLiteral("xfce4-settings-manager"), {} },
    };
    return programs;
}

bool open(QString* error)
{
    for (const Program& p : knownPrograms()) {
        const QString path = QStandardPaths::findExecutable(p.name);
        if (path.isEmpty())
            continue;
        if (QProcess::startDetached(path, p.arguments))
            return true;
        // A program that is found but does not start ends the search, so later entries are not
        // tried.
        if (error)
            *error = QStringLiteral("%1 could not be started").arg(path);
        return false;
    }
    if (error)
        *error
            = QStringLiteral("No network settings program was found; open your desktop's network settings.");
    return false;
}

}
