/*
 * Looks for dialer programs under a list of folders and returns them as display lines, each a kind
 * followed by a path. programSearchRoots supplies folders that exist, and findDialers visits them
 * in the order given, so programs from PATH folders come first.
 */
#include "wizard/dialer_search.h"

#include "wizard/wizard_steps.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QStringList programSearchRoots()
{
    QStringList roots = qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    const QString home = QDir::homePath();
    roots << QStringLiteral("/usr/bin") << QStringLiteral("/usr/local/bin") << QStringLiteral("/opt")
          << QStringLiteral("/snap/bin") << QStringLiteral("/var/lib/flatpak/exports/bin")
          << home + QStringLiteral("/.local/share/flatpak/exports/bin")
          << home + QStringLiteral("/.local/bin");
    QStringList existing;
    for (const QString& root : roots) {
        // Cleaning makes "/usr/bin/" and "/usr/bin" one entry. Links are not resolved, so two
        // names for one folder can both stay.
        const QString clean = QDir::cleanPath(root);
        if (!existing.contains(clean) && QFileInfo(clean).isDir())
            existing << clean;
    }
    return existing;
}

namespace {

bool isProgram(const QFileInfo& f)
{
    // Folders usually carry the execute permission too, hence the file test.
    return f.isFile() && f.isExecutable();
}

}

QStringList findDialers(const QStringList& roots)
{
    QStringList items;
    for (const QString& root : roots) {
        const QDir dir(root);
        const QFileInfo msn(dir.filePath(QStringLiteral("msn6")));
        if (isProgram(msn))
            items << QStringLiteral("MSN dialer @ ") + msn.absoluteFilePath();
        // A provider's own folder (as under /opt) holds its dialer: the first program whose
        // name starts with the provider's.
        const QFileInfoList entries = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& entry : entries) {
            if (!entry.fileName().contains(QLatin1String("aol"), Qt::CaseInsensitive))
                continue;
            // The name filter ignores case, as QDir does by default. With a plain "AOL.txt" and an
            // executable "aoldial" in the folder, the first is passed over and the second listed.
            const QFileInfoList programs
                = QDir(entry.absoluteFilePath())
                      .entryInfoList({ QStringLiteral("AOL*") }, QDir::Files, QDir::Name);
            for (const QFileInfo& p : programs) {
                if (isProgram(p)) {
                    items << QStringLiteral("AOL dialer @ ") + p.absoluteFilePath();
                    break;
                }
            }
        }
    }
    // Added whatever was found, so the list is never empty and this entry comes last.
    items << WizardSteps::DefaultDialUp;
    return items;
}
