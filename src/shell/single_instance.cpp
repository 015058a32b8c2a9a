#include "shell/single_instance.h"

#include "core/program_folder.h"
#include "core/text_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Opens the lock file (created when missing) or, with folder, the folder, and takes its lock.
SingleInstance::Outcome lockAt(const QString& path, bool folder, int& fd, QString& error)
{
    using Outcome = SingleInstance::Outcome;
    const QByteArray name = QFile::encodeName(path);
    int f = folder ? ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                   : ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (!folder && f < 0 && (errno == EACCES || errno == EROFS))
        f = ::open(name.constData(), O_RDONLY | O_CLOEXEC); // a lock needs no writing
    if (f < 0) {
        error = QStringLiteral("cannot open %1 %2: %3")
                    .arg(folder ? QStringLiteral("the folder") : QStringLiteral("the lock file"), path,
                        QString::fromLocal8Bit(std::strerror(errno)));
        return Outcome::Failed;
    }
    int rc;
    do
        rc = ::flock(f, LOCK_EX | LOCK_NB);
    while (rc < 0 && errno == EINTR);
    if (rc == 0) {
        fd = f;
        return Outcome::Acquired;
    }
    const int why = errno;
    ::close(f);
    if (why == EWOULDBLOCK)
        return Outcome::HeldElsewhere;
    error = QStringLiteral("cannot lock %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(why)));
    return Outcome::Failed;
}

}

SingleInstance::SingleInstance()
    : m_path(lockPathFor(qEnvironmentVariable("XDG_RUNTIME_DIR"), ProgramFolder::path()))
    , m_folder(ProgramFolder::path())
{
}

SingleInstance::~SingleInstance()
{
    // The file stays: removing it would let a later start lock a new file while a waiting one
    // still locks the old.
    release();
}

QString SingleInstance::lockPathFor(const QString& runtimeDir, const QString& programFolder)
{
    const QFileInfo runtime(runtimeDir);
    // A runtime folder is the user's own; one that is not (a session of another user) is no place for our
    // lock.
    if (runtimeDir.isEmpty() || !runtime.isAbsolute() || !runtime.isDir() || runtime.ownerId() != ::getuid())
        return QDir(programFolder).filePath(QStringLiteral("solvane.lock"));
    const QByteArray folder = QDir::cleanPath(QDir(programFolder).absolutePath()).toUtf8();
    const QByteArray id = QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16);
    return QDir(runtimeDir).filePath(QStringLiteral("solvane-%1.lock").arg(QString::fromLatin1(id)));
}

SingleInstance::Outcome SingleInstance::acquire()
{
    if (m_fd >= 0 || m_folderFd >= 0)
        return Outcome::Acquired;
    m_error.clear();
    m_note.clear();
    QString why;
    const Outcome usual = lockAt(m_path, false, m_fd, why);
    if (usual == Outcome::HeldElsewhere)
        return usual;
    // The folder's lock is held beside the file's, so that a start which cannot use the lock file
    // finds this program too.
    QString folderWhy;
    const Outcome folder = lockAt(m_folder, true, m_folderFd, folderWhy);
    if (folder == Outcome::HeldElsewhere) {
        release();
        return folder;
    }
    if (usual == Outcome::Acquired)
        return usual;
    if (folder == Outcome::Failed) {
        m_error = why + QStringLiteral("; ") + folderWhy;
        return Outcome::Failed;
    }
    m_note = why + QStringLiteral("; the folder ") + m_folder + QStringLiteral(" is locked instead");
    return folder;
}

void SingleInstance::release()
{
    for (int* fd : { &m_fd, &m_folderFd }) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

void SingleInstance::requestShow()
{
    TextFile::writeLines(ProgramFolder::file(QStringLiteral("show.txt")), { QStringLiteral("show") });
}
