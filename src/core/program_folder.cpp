/*
 * Works out the per-user folder and the supplied-data folder afresh from the environment on each
 * call, and copies from the second into the first whatever is not there yet.
 */
#include "core/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace ProgramFolder {

QString path()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative value would make the folder depend on the working directory.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/solvane");
}

QString file(const QString& name)
{
    return path() + QLatin1Char('/') + name;
}

QString suppliedDataPath()
{
    const QString fromEnv = qEnvironmentVariable("SOLVANE_DATA_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    // A program in /usr/bin gives /usr/share/solvane once cleaned.
    const QString installed = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/solvane");
    if (QFileInfo(installed).isDir())
        return QDir::cleanPath(installed);
#ifdef SOLVANE_DATA_DIR
    return QStringLiteral(SOLVANE_DATA_DIR);
#else
    return {};
#endif
}

// A failed copy does not stop the loop: the name stays out of the result and error keeps the last
// failure.
QStringList installSuppliedFiles(QString* error)
{
    QStringList copied;
    const QString target = path();
    if (!QDir().mkpath(target)) {
        if (error)
            *error = QStringLiteral("Cannot create the folder %1").arg(target);
        return copied;
    }
    const QString source = suppliedDataPath();
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString relative = QDir(source).relativeFilePath(from);
        // The skin is built into the program; only the files the user may keep belong here.
        if (relative.startsWith(QLatin1String("skin/")))
            continue;
        const QString to = target + QLatin1Char('/') + relative;
        // QFile::copy refuses an existing target, which would otherwise count as a failure.
        if (QFileInfo::exists(to))
            continue;
        // QFile::copy does not create missing subfolders.
        QDir().mkpath(QFileInfo(to).absolutePath());
        if (QFile::copy(from, to)) {
            // The copy takes over the source's permissions, which may be read-only.
            QFile::setPermissions(
                to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
            copied.append(relative);
        } else if (error) {
            *error = QStringLiteral("Cannot copy %1 to %2").arg(from, to);
        }
    }
    return copied;
}

}
