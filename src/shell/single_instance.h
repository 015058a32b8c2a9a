#pragma once

#include <QLockFile>

#include <memory>

// One running program per user: a lock file in the program folder, held while the program
// runs. A lock left by a program that died is taken over.
class SingleInstance
{
public:
    SingleInstance();
    // True when this process holds the lock; false when another running program does.
    bool acquire();

    // Asks the running program to show its window: "show.txt" with one line "show".
    static void requestShow();

private:
    std::unique_ptr<QLockFile> m_lock;
};
