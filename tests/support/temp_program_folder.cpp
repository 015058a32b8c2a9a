/*
 * Points the XDG data and config folders of this process at a temporary directory for the object's
 * lifetime, so that ProgramFolder resolves inside it. The environment is shared by the whole
 * process, so lifetimes must nest.
 */
#include "support/temp_program_folder.h"

#include "core/app_state.h"
#include "core/program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The old values are taken before the body replaces them. The variables must be set before
// ProgramFolder::path() is asked, and the state is reset last, once the folders exist.
TempProgramFolder::TempProgramFolder()
    : m_oldData(qgetenv("XDG_DATA_HOME"))
    , m_oldConfig(qgetenv("XDG_CONFIG_HOME"))
{
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/config")));
    QDir().mkpath(ProgramFolder::path());
    QDir().mkpath(m_dir.path() + QStringLiteral("/config"));
    AppState::reset();
}

TempProgramFolder::~TempProgramFolder()
{
    qputenv("XDG_DATA_HOME", m_oldData);
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
    AppState::reset();
}

QString TempProgramFolder::path() const
{
    return ProgramFolder::path();
}

QString TempProgramFolder::file(const QString& name) const
{
    return ProgramFolder::file(name);
}

// Replaces the whole file, creating parent folders first so that `name` may include subfolders.
void TempProgramFolder::write(const QString& name, const QByteArray& bytes) const
{
    QFile f(file(name));
    QDir().mkpath(QFileInfo(f).absolutePath());
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// A file that cannot be opened reads as empty; exists() tells it from an empty one.
QByteArray TempProgramFolder::read(const QString& name) const
{
    QFile f(file(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool TempProgramFolder::exists(const QString& name) const
{
    return QFileInfo::exists(file(name));
}

void TempProgramFolder::installSupplied() const
{
    ProgramFolder::installSuppliedFiles();
}
