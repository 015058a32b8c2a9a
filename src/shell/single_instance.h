#pragma once

#include <QString>

// One running program per program folder: an flock on a lock file, held while the program runs.
// The kernel drops the lock when its holder ends, however it ends, so a lock can never be left
// behind; what the file holds does not matter. The program folder itself is locked as well, and
// a lock file that cannot be used (a folder has its name, say) is not the end of the start: the
// folder's lock then stands alone, and two starts still find each other.
class SingleInstance {
    Q_DISABLE_COPY(SingleInstance)

public:
    enum class Outcome {
        Acquired, // this process holds the lock
        HeldElsewhere, // another running program holds it
        Failed, // neither the lock file nor the program folder can be locked; error() says why
    };

    SingleInstance();
    ~SingleInstance();

    Outcome acquire();
    QString error() const { return m_error; }
    // Why the lock file could not be used, when the program folder is locked instead.
    QString note() const { return m_note; }
    QString lockPath() const { return m_path; }

    // The lock file for a program folder: in runtimeDir when that is an absolute path to an
    // existing folder of this user, else in the program folder itself. The name depends on the program
    // folder, so programs with different folders (test runs) do not stand in each other's way.
    static QString lockPathFor(const QString& runtimeDir, const QString& programFolder);

    // Asks the running program to show its window: "show.txt" with one line "show".
    static void requestShow();

private:
    void release();

    QString m_path;
    QString m_folder;
    QString m_error;
    QString m_note;
    int m_fd = -1;
    int m_folderFd = -1;
};
