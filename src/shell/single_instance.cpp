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

SingleInstance::SingleInstance()
    : m_path(lockPathFor(qEnvironmentVariable("XDG_RUNTIME_DIR"), ProgramFolder::path()))
{
}

SingleInstance::~SingleInstance()
{
    // The file stays: removing it would let a later start lock a new file while a waiting one
    // still locks the old.
    if (m_fd >= 0)
        ::close(m_fd);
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
    if (m_fd >= 0)
        return Outcome::Acquired;
    const QByteArray path = QFile::encodeName(m_path);
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC); // a lock needs no writing
    if (fd < 0) {
        m_error = QStringLiteral("cannot open the lock file %1: %2")
                      .arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
        return Outcome::Failed;
    }
    int rc;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc < 0 && errno == EINTR);
    if (rc == 0) {
        m_fd = fd;
        return Outcome::Acquired;
    }
    const int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK)
        return Outcome::HeldElsewhere;
    m_error = QStringLiteral("cannot lock %1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(why)));
    return Outcome::Failed;
}

void SingleInstance::requestShow()
{
    TextFile::writeLines(ProgramFolder::file(QStringLiteral("show.txt")), { QStringLiteral("show") });
}
