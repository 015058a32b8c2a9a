/*
 * Checks where the single-instance lock is placed and who may hold it. The first test treats
 * lockPathFor as a plain function of a runtime folder and a program folder. The others point
 * XDG_RUNTIME_DIR at a temporary folder, then let several SingleInstance objects in this one
 * process compete through acquire(). An instance holds its lock until it is destroyed, so scopes
 * and reset() decide when the next one can succeed. Some tests spoil the lock file or the program
 * folder first to reach the fallback and the failure outcome.
 */
#include "shell/single_instance.h"

#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <iostream>
#include <memory>

#include <unistd.h>

namespace {

TEST(SingleInstanceLockPath, RuntimeFolderWhenUsableElseTheProgramFolder)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QString folder = QStringLiteral("/home/someone/.local/share/solvane");
    const QString fallback = folder + QStringLiteral("/solvane.lock");
    struct Case {
        QString runtimeDir;
        bool inRuntime;
    };
    // A runtime folder counts only if it is given, absolute and existing; otherwise the path is
    // exactly the program folder's solvane.lock.
    const Case cases[] = {
        { QString(), false },
        { QStringLiteral("relative/run"), false },
        { runtime.filePath(QStringLiteral("missing")), false },
        { runtime.path(), true },
    };
    // Another user's runtime folder (a session switched with su keeps the variable).
    const QString foreign = runtime.filePath(QStringLiteral("foreign"));
    ASSERT_TRUE(QDir().mkpath(foreign));
    // Giving a folder away normally needs root. Where chown fails the folder is still ours, so the
    // check is skipped with a message instead of failing.
    if (::chown(QFile::encodeName(foreign).constData(), ::getuid() + 4242, ::getgid()) == 0)
        EXPECT_EQ(SingleInstance::lockPathFor(foreign, folder), fallback);
    else
        std::cout << "not checked: a folder of another user needs root to make\n";
    for (const Case& c : cases) {
        const QString path = SingleInstance::lockPathFor(c.runtimeDir, folder);
        if (c.inRuntime) {
            EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(runtime.path()).absolutePath())
                << path.toStdString();
            // Only the prefix is fixed here, since the rest of the name varies with the program
            // folder.
            EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("solvane-")))
                << path.toStdString();
        } else {
            EXPECT_EQ(path, fallback) << c.runtimeDir.toStdString();
        }
    }
    // One lock per program folder, however the folder is spelled.
    EXPECT_EQ(SingleInstance::lockPathFor(runtime.path(), folder),
        SingleInstance::lockPathFor(runtime.path(), folder + QStringLiteral("/")));
    // Different program folders must get different names in a shared runtime folder, or their
    // programs would shut each other out.
    EXPECT_NE(SingleInstance::lockPathFor(runtime.path(), folder),
        SingleInstance::lockPathFor(runtime.path(), QStringLiteral("/home/other/.local/share/solvane")));
}

// A program folder and a runtime folder of the test's own.
class SingleInstanceLock : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid());
        // A null array means the variable was not set, which TearDown must tell apart from set but
        // empty so that it can restore either state.
        oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        ASSERT_TRUE(QDir().mkpath(folder.path()));
    }
    void TearDown() override
    {
        if (oldRuntime.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", oldRuntime);
    }
    // Worked out without an instance, so a test can put something at the path before any start
    // looks there.
    QString lockPath() const { return SingleInstance::lockPathFor(runtime.path(), folder.path()); }

    QTemporaryDir runtime;
    QByteArray oldRuntime;
    TempProgramFolder folder;
};

TEST_F(SingleInstanceLock, OneHolderAtATimeAndTheLockGoesWithItsHolder)
{
    // Both holders live in one process, so the lock has to belong to the instance: a POSIX fcntl
    // record lock, owned by the process, would let the second one in.
    auto first = std::make_unique<SingleInstance>();
    EXPECT_EQ(first->lockPath(), lockPath());
    ASSERT_EQ(first->acquire(), SingleInstance::Outcome::Acquired);
    {
        SingleInstance second;
        EXPECT_EQ(second.acquire(), SingleInstance::Outcome::HeldElsewhere);
        // Finding the lock held is a normal outcome, so it leaves no error text.
        EXPECT_TRUE(second.error().isEmpty());
    }
    first.reset();
    SingleInstance third;
    EXPECT_EQ(third.acquire(), SingleInstance::Outcome::Acquired);
}

TEST_F(SingleInstanceLock, WhatALockFileHoldsDoesNotMatter)
{
    // The third entry gives its length because the zero byte at index 2 would otherwise end the
    // array after two bytes.
    const QByteArray contents[] = {
        QByteArray(),
        QByteArray("4242\nsolvane\nanother-host\n"),
        QByteArray("\xff\xfe\x00\x01garbage\x80\x81", 14),
        QByteArray(100000, '\x7f'),
    };
    for (const QByteArray& bytes : contents) {
        QFile file(lockPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        // Destroyed at the end of each round, which frees the lock before the next contents are
        // written.
        SingleInstance instance;
        EXPECT_EQ(instance.acquire(), SingleInstance::Outcome::Acquired)
            << bytes.left(40).toHex().toStdString();
        EXPECT_EQ(QFile(lockPath()).size(), bytes.size()) << "the lock file was rewritten";
    }
}

// A lock file that cannot be used (a folder has its name, a link that leads nowhere) leaves the
// program folder's own lock: one start holds it, the next finds it held, whether that start
// meets the same broken lock file or a usable one.
TEST_F(SingleInstanceLock, ALockFileThatCannotBeUsedLeavesTheFolderLock)
{
    const auto folderInPlace = [this] { return QDir().mkpath(lockPath()); };
    // The folder "gone" does not exist, so even opening the link with permission to create its
    // target fails.
    const auto linkToNowhere
        = [this] { return QFile::link(runtime.filePath(QStringLiteral("gone/lock")), lockPath()); };
    for (const auto& breakLock :
        { std::function<bool()>(folderInPlace), std::function<bool()>(linkToNowhere) }) {
        // A leftover file would make both mkpath and link fail; in the first round there is
        // nothing to remove and the result is ignored.
        QFile::remove(lockPath()); // what the last round's start left
        ASSERT_TRUE(breakLock());
        auto first = std::make_unique<SingleInstance>();
        ASSERT_EQ(first->acquire(), SingleInstance::Outcome::Acquired) << first->error().toStdString();
        // The start succeeds all the same, and the note names the lock file it had to do without.
        EXPECT_TRUE(first->note().contains(lockPath())) << first->note().toStdString();
        {
            SingleInstance second;
            EXPECT_EQ(second.acquire(), SingleInstance::Outcome::HeldElsewhere);
        }
        // The lock file is usable again: a start that takes it still finds the first.
        ASSERT_TRUE(QFile::remove(lockPath()) || QDir(lockPath()).removeRecursively());
        {
            // The new lock file is free, since first holds only the folder's lock. Taking the file
            // alone must therefore not be enough, or both would run.
            SingleInstance usual;
            EXPECT_EQ(usual.acquire(), SingleInstance::Outcome::HeldElsewhere);
        }
        first.reset();
        SingleInstance next;
        EXPECT_EQ(next.acquire(), SingleInstance::Outcome::Acquired);
        // With both locks to be had again, there is nothing to note.
        EXPECT_TRUE(next.note().isEmpty());
    }
}

TEST_F(SingleInstanceLock, NeitherLockIsReportedWithBothPaths)
{
    ASSERT_TRUE(QDir().mkpath(lockPath()));
    ASSERT_TRUE(QDir(folder.path()).removeRecursively()); // no program folder to lock either
    SingleInstance instance;
    // Nobody holds a lock here, so the outcome must be Failed and not HeldElsewhere, which would
    // wrongly suggest another running program.
    EXPECT_EQ(instance.acquire(), SingleInstance::Outcome::Failed);
    EXPECT_TRUE(instance.error().contains(lockPath())) << instance.error().toStdString();
    EXPECT_TRUE(instance.error().contains(folder.path())) << instance.error().toStdString();
}

TEST_F(SingleInstanceLock, WithoutARuntimeFolderTheLockLivesInTheProgramFolder)
{
    // Must come before the instances are made, as SetUp has set the variable; TearDown puts the
    // old value back.
    qunsetenv("XDG_RUNTIME_DIR");
    SingleInstance first;
    EXPECT_EQ(first.lockPath(), folder.file(QStringLiteral("solvane.lock")));
    ASSERT_EQ(first.acquire(), SingleInstance::Outcome::Acquired);
    SingleInstance second;
    EXPECT_EQ(second.acquire(), SingleInstance::Outcome::HeldElsewhere);
}

} // namespace
