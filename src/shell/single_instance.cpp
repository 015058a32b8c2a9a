#include "shell/single_instance.h"

#include "core/program_folder.h"
#include "core/text_file.h"

SingleInstance::SingleInstance()
    : m_lock(std::make_unique<QLockFile>(ProgramFolder::file(QStringLiteral("solvane.lock"))))
{
    m_lock->setStaleLockTime(0); // stale only when its process is gone, however old
}

bool SingleInstance::acquire()
{
    if (m_lock->tryLock(0))
        return true;
    // A folder we cannot write to holds no lock of another program: start anyway and let the
    // settings code report what fails.
    return m_lock->error() != QLockFile::LockFailedError;
}

void SingleInstance::requestShow()
{
    TextFile::writeLines(ProgramFolder::file(QStringLiteral("show.txt")), {QStringLiteral("show")});
}
