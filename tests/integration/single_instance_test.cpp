// Starts the built program twice with the program folder of a user past the first run: the first
// start shows the round window, the second hands over through "show.txt" and ends.
#include "core/app_state.h"
#include "core/settings_store.h"
#include "shell/single_instance.h"
#include "support/program_under_test.h"
#include "support/quiet_new_user.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class TwoStarts : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString missing = ProgramUnderTest::missingServices();
        ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
        ASSERT_TRUE(runtime.isValid());
        // The settings the setup wizard's end saves for a new user.
        folder.installSupplied();
        ASSERT_TRUE(CreateUser(quietNewUser()));
        AppState::instance().SaveBlocked = false;
        SaveChanges();
        AppState::reset();
        QFile::setPermissions(
            runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // The start's options: a runtime folder of the test's own for the lock, or none at all.
    ProgramUnderTest::Options options(bool withRuntime = true) const
    {
        ProgramUnderTest::Options o;
        if (withRuntime)
            o.environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
        else
            o.unset << QStringLiteral("XDG_RUNTIME_DIR");
        return o;
    }
    QString runtimeDir() const { return runtime.path(); }
    QString lockFile() const { return SingleInstance::lockPathFor(runtimeDir(), folder.path()); }
    // The program's window, once it is shown: exactly one.
    static qsizetype windowsOnceShown(ProgramUnderTest& p)
    {
        p.waitForWindow();
        return p.windows().size();
    }
    // Waits until the running program has taken the hand-off.
    bool handOffTaken()
    {
        first.waitUntil([this] { return !folder.exists(QStringLiteral("show.txt")); }, 5000);
        return !folder.exists(QStringLiteral("show.txt"));
    }

    TempProgramFolder folder;
    QTemporaryDir runtime;
    ProgramUnderTest first { folder };
    ProgramUnderTest other { folder };
};

}

TEST_F(TwoStarts, TheFirstShowsTheWindowAndTheSecondHandsOverAndEnds)
{
    ASSERT_TRUE(first.start(options())) << first.error().toStdString();
    ASSERT_EQ(windowsOnceShown(first), 1) << "no window appeared; output: " << first.output().toStdString();

    // The supplied files are in the folder, the start wrote its files.
    for (const char* supplied : { "data-cat.txt", "categories.txt" })
        EXPECT_TRUE(folder.exists(QLatin1String(supplied))) << supplied;
    EXPECT_EQ(folder.read(QStringLiteral("data-cat.txt")), [] {
        QFile f(QStringLiteral(SOLVANE_SOURCE_DIR "/data/data-cat.txt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
    }());
    EXPECT_EQ(folder.read(QStringLiteral("alarmts.txt")), QByteArray("\r\n"));
    EXPECT_FALSE(folder.exists(QStringLiteral("show.txt")));

    ASSERT_TRUE(other.start(options())) << other.error().toStdString();
    ASSERT_TRUE(other.waitForEnd()) << "the second start did not end";
    EXPECT_EQ(other.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(other.exitCode(), 0) << other.output().toStdString();
    // The running program polls for the hand-off each second: it may have taken it already.
    const QByteArray handOff = folder.read(QStringLiteral("show.txt"));
    EXPECT_TRUE(handOff == QByteArray("show\r\n") || !folder.exists(QStringLiteral("show.txt")))
        << handOff.toStdString();
    EXPECT_TRUE(handOffTaken()) << "the running program did not take the hand-off";
    EXPECT_TRUE(first.running());
    EXPECT_EQ(first.windows().size(), 1);

    // A first run saves the defaults: "news.ini" (the settings line and an empty line) and "sv.ini".
    ASSERT_TRUE(folder.exists(QStringLiteral("news.ini")));
    ASSERT_TRUE(folder.exists(QStringLiteral("sv.ini")));
    const QByteArray news = folder.read(QStringLiteral("news.ini"));
    const QList<QByteArray> lines = news.split('\n');
    ASSERT_EQ(lines.size(), 3) << news.toStdString();
    EXPECT_TRUE(lines[0].endsWith('\r'));
    EXPECT_EQ(lines[1], QByteArray("\r"));
    EXPECT_EQ(lines[2], QByteArray());
    EXPECT_TRUE(lines[0].startsWith(" #")) << news.toStdString();
}

TEST_F(TwoStarts, ALockLeftByADeadProgramDoesNotStopTheNextStart)
{
    ASSERT_TRUE(first.start(options())) << first.error().toStdString();
    ASSERT_EQ(windowsOnceShown(first), 1);
    first.kill(); // no chance to release its lock
    ASSERT_TRUE(QFile::exists(lockFile()));

    ASSERT_TRUE(first.start(options())) << first.error().toStdString();
    EXPECT_EQ(windowsOnceShown(first), 1);
    EXPECT_FALSE(folder.exists(QStringLiteral("show.txt")));
}

// Lock files the program did not write: left by another computer sharing the home folder, cut
// short, damaged. None of them may keep the program from starting, with or without a runtime
// folder.
TEST_F(TwoStarts, AForeignLockFileDoesNotStopTheStart)
{
    struct Kind {
        const char* name;
        QByteArray bytes;
    };
    const Kind kinds[] = {
        { "another host", QByteArray("31337\nsolvane\nanother-host\n") },
        { "empty", QByteArray() },
        { "random bytes", QByteArray("\x8f\x00\xfe\xa1\x13\x37\xff\x00\x01", 9) },
    };
    for (const bool withRuntime : { true, false }) {
        const QString lock = withRuntime ? lockFile() : folder.file(QStringLiteral("solvane.lock"));
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(kind.name) + (withRuntime ? ", runtime folder" : ", program folder"));
            for (const QString& where : { lock, folder.file(QStringLiteral("solvane.lock")) }) {
                QFile f(where);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(kind.bytes);
            }
            ASSERT_TRUE(first.start(options(withRuntime))) << first.error().toStdString();
            EXPECT_EQ(windowsOnceShown(first), 1) << first.output().toStdString();
            EXPECT_FALSE(folder.exists(QStringLiteral("show.txt")));
            // Quit the way the desktop does (the program may hold a sound client open).
            if (!first.quit(15000))
                first.kill();
            QFile::remove(folder.file(QStringLiteral("show.txt")));
        }
    }
}

// A lock file that cannot be used (a folder has its name) does not stop the alarm clock: the start
// locks the program folder instead and shows its window, and a second start still finds it,
// hands over and ends.
TEST_F(TwoStarts, ALockFileThatIsAFolderStillGivesOneProgram)
{
    for (const bool withRuntime : { true, false }) {
        SCOPED_TRACE(withRuntime ? "runtime folder" : "program folder");
        const QString lock = withRuntime ? lockFile() : folder.file(QStringLiteral("solvane.lock"));
        QFile::remove(lock);
        ASSERT_TRUE(QDir().mkpath(lock)); // a folder where the lock file belongs

        ASSERT_TRUE(first.start(options(withRuntime))) << first.error().toStdString();
        EXPECT_EQ(windowsOnceShown(first), 1) << first.output().toStdString();
        ASSERT_TRUE(other.start(options(withRuntime))) << other.error().toStdString();
        ASSERT_TRUE(other.waitForEnd()) << "the second start did not end";
        EXPECT_EQ(other.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(other.exitCode(), 0) << other.output().toStdString();
        EXPECT_TRUE(handOffTaken()) << "the running program did not take the hand-off";
        EXPECT_TRUE(first.running());
        EXPECT_TRUE(first.output().contains(lock)) << first.output().toStdString();
        if (!first.quit(15000))
            first.kill();
        EXPECT_TRUE(QFileInfo(lock).isDir()) << "the folder was touched";
        QDir(lock).removeRecursively();
    }
}

TEST_F(TwoStarts, TwoStartsAtTheSameMomentGiveOneProgram)
{
    ASSERT_TRUE(first.start(options())) << first.error().toStdString();
    ASSERT_TRUE(other.start(options())) << other.error().toStdString();

    // One of them hands over and ends; the other keeps running with its window.
    ASSERT_TRUE(first.waitUntil([this] { return !other.running(); }, 20000) || !first.running())
        << "neither start ended";
    ProgramUnderTest& ended = first.running() ? other : first;
    ProgramUnderTest& running = first.running() ? first : other;
    ended.waitForEnd();
    EXPECT_EQ(ended.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(ended.exitCode(), 0) << ended.output().toStdString();
    ASSERT_TRUE(running.running()) << running.output().toStdString();
    EXPECT_EQ(windowsOnceShown(running), 1);
    running.waitUntil([this] { return !folder.exists(QStringLiteral("show.txt")); }, 5000);
    EXPECT_FALSE(folder.exists(QStringLiteral("show.txt")))
        << "the running program did not take the hand-off";
    EXPECT_TRUE(running.running());
}
