#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <string>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// A small tmpfs mounted over a folder for the life of the object (needs the right to mount, as
// root has). A test that cannot have it falls back or skips, saying why.
class SmallFileSystem {
public:
    SmallFileSystem(const QString& folder, qint64 bytes)
        : m_folder(QFile::encodeName(folder))
    {
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        if (::mount("tmpfs", m_folder.constData(), "tmpfs", 0, options.c_str()) == 0)
            m_mounted = true;
        else
            m_why = "cannot mount a tmpfs on " + m_folder.toStdString() + ": " + std::strerror(errno);
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
        if (m_modeChanged)
            ::chmod(m_folder.constData(), 0755);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return m_mounted; }
    const std::string& why() const { return m_why; }

    // Without the mount, a user other than root gets a read-only folder from its mode.
    bool canMakeReadOnly() const { return m_mounted || ::geteuid() != 0; }
    bool makeReadOnly()
    {
        if (m_mounted)
            return ::mount("tmpfs", m_folder.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        m_modeChanged = ::geteuid() != 0 && ::chmod(m_folder.constData(), 0555) == 0;
        return m_modeChanged;
    }

    // Undoes makeReadOnly.
    bool makeWritable()
    {
        if (m_mounted)
            return ::mount("tmpfs", m_folder.constData(), "tmpfs", MS_REMOUNT, nullptr) == 0;
        return ::chmod(m_folder.constData(), 0755) == 0;
    }

    // Fills what is left with a file named name; returns how many bytes went in.
    qint64 fill(const QString& name) const
    {
        QFile f(QFile::decodeName(m_folder) + QLatin1Char('/') + name);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return 0;
        const QByteArray block(512, 'f');
        qint64 total = 0;
        for (;;) {
            const qint64 n = f.write(block);
            if (n <= 0)
                break;
            total += n;
        }
        return total;
    }

private:
    QByteArray m_folder;
    bool m_mounted = false;
    bool m_modeChanged = false;
    std::string m_why;
};
