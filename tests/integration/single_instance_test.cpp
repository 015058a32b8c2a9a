// Starts the built program twice on the test display with the program folder of a user past the
// first run: the first start shows the round window, the second hands over through "show.txt" and
// ends.
#include "core/app_state.h"
#include "core/program_folder.h"
#include "core/settings_store.h"
#include "shell/single_instance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The settings the setup wizard's end saves for a new user, in the program folder under dataHome.
void seedUserPastTheFirstRun(const QString& dataHome)
{
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dataHome.toLocal8Bit());
    AppState::reset();
    ProgramFolder::installSuppliedFiles();
    CreateUser();
    AppState::instance().SaveBlocked = false;
    SaveChanges();
    AppState::reset();
    qputenv("XDG_DATA_HOME", before);
}

class TwoStarts : public ::testing::Test {
protected:
    void SetUp() override
    {
        display = qEnvironmentVariable("SOLVANE_TEST_DISPLAY");
        ASSERT_FALSE(display.isEmpty()) << "SOLVANE_TEST_DISPLAY is not set: run through scripts/test.sh";
        ASSERT_TRUE(QFile::exists(binary)) << binary.toStdString();
        ASSERT_TRUE(home.isValid());
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display);
        env.remove(QStringLiteral("SOLVANE_DATA_DIR"));
        seedUserPastTheFirstRun(home.filePath(QStringLiteral("data")));
        ASSERT_TRUE(QDir().mkpath(runtimeDir()));
        QFile::setPermissions(
            runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
    }
    void TearDown() override
    {
        for (QProcess* p : { &first, &other })
            end(*p);
    }
    // Quits a running start the way the desktop does (the program may hold a sound client open).
    static void end(QProcess& p)
    {
        if (p.state() == QProcess::NotRunning)
            return;
        p.terminate();
        if (!p.waitForFinished(15000)) {
            p.kill();
            p.waitForFinished(10000);
        }
    }

    QString runtimeDir() const { return home.filePath(QStringLiteral("runtime")); }
    QString programFolder() const { return home.filePath(QStringLiteral("data/solvane")); }
    QString lockFile() const { return SingleInstance::lockPathFor(runtimeDir(), programFolder()); }

    QString programFile(const QString& name) const
    {
        return home.filePath(QStringLiteral("data/solvane/") + name);
    }
    QByteArray read(const QString& name) const
    {
        QFile f(programFile(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The visible top-level windows titled "Solvane" that the process owns.
    QStringList windowsOf(qint64 pid) const
    {
        QProcess search;
        QProcessEnvironment e = env;
        search.setProcessEnvironment(e);
        search.start(QStringLiteral("xdotool"),
            { QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--name"),
                QStringLiteral("^Solvane$") });
        search.waitForFinished(10000);
        return QString::fromLocal8Bit(search.readAllStandardOutput())
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QStringList waitForWindow(qint64 pid) { return waitForWindow(first, pid); }
    QStringList waitForWindow(const QProcess& p, qint64 pid)
    {
        for (int i = 0; i < 300; ++i) {
            const QStringList w = windowsOf(pid);
            if (!w.isEmpty() || p.state() == QProcess::NotRunning)
                return w;
            QTest::qWait(50);
        }
        return {};
    }

    const QString binary = QStringLiteral(SOLVANE_BINARY_DIR "/app/solvane");
    QString display;
    QTemporaryDir home;
    QProcessEnvironment env;
    QProcess first;
    QProcess other;
};

}

TEST_F(TwoStarts, TheFirstShowsTheWindowAndTheSecondHandsOverAndEnds)
{
    first.setProcessEnvironment(env);
    first.setProcessChannelMode(QProcess::MergedChannels);
    first.start(binary, {});
    ASSERT_TRUE(first.waitForStarted(10000));
    const QStringList windows = waitForWindow(first.processId());
    ASSERT_EQ(windows.size(), 1) << "no window appeared; output: " << first.readAll().toStdString();

    // The supplied files are in the folder, the start wrote its files.
    for (const char* supplied : { "data-cat.txt", "categories.txt" })
        EXPECT_TRUE(QFile::exists(programFile(QLatin1String(supplied)))) << supplied;
    EXPECT_EQ(read(QStringLiteral("data-cat.txt")), [] {
        QFile f(QStringLiteral(SOLVANE_SOURCE_DIR "/data/data-cat.txt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
    }());
    EXPECT_EQ(read(QStringLiteral("alarmts.txt")), QByteArray("\r\n"));
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("show.txt"))));

    QProcess second;
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(binary, {});
    ASSERT_TRUE(second.waitForFinished(20000)) << "the second start did not end";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAll().toStdString();
    // The running program polls for the hand-off each second: it may have taken it already.
    const QByteArray handOff = read(QStringLiteral("show.txt"));
    EXPECT_TRUE(handOff == QByteArray("show\r\n") || !QFile::exists(programFile(QStringLiteral("show.txt"))))
        << handOff.toStdString();
    for (int i = 0; i < 60 && QFile::exists(programFile(QStringLiteral("show.txt"))); ++i)
        QTest::qWait(50);
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("show.txt"))))
        << "the running program did not take the hand-off";
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(windowsOf(first.processId()).size(), 1);

    // A first run saves the defaults: "news.ini" (the settings line and an empty line) and "sv.ini".
    const bool newsIni = QFile::exists(programFile(QStringLiteral("news.ini")));
    const bool svIni = QFile::exists(programFile(QStringLiteral("sv.ini")));
    ASSERT_TRUE(newsIni);
    ASSERT_TRUE(svIni);
    const QByteArray news = read(QStringLiteral("news.ini"));
    const QList<QByteArray> lines = news.split('\n');
    ASSERT_EQ(lines.size(), 3) << news.toStdString();
    EXPECT_TRUE(lines[0].endsWith('\r'));
    EXPECT_EQ(lines[1], QByteArray("\r"));
    EXPECT_EQ(lines[2], QByteArray());
    EXPECT_TRUE(lines[0].startsWith(" #")) << news.toStdString();
}

TEST_F(TwoStarts, ALockLeftByADeadProgramDoesNotStopTheNextStart)
{
    first.setProcessEnvironment(env);
    first.start(binary, {});
    ASSERT_TRUE(first.waitForStarted(10000));
    ASSERT_EQ(waitForWindow(first.processId()).size(), 1);
    first.kill(); // no chance to release its lock
    first.waitForFinished(10000);
    ASSERT_TRUE(QFile::exists(lockFile()));

    first.start(binary, {});
    ASSERT_TRUE(first.waitForStarted(10000));
    EXPECT_EQ(waitForWindow(first.processId()).size(), 1);
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("show.txt"))));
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
    ASSERT_TRUE(QDir().mkpath(programFolder()));
    for (const bool withRuntime : { true, false }) {
        QProcessEnvironment e = env;
        if (!withRuntime)
            e.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        const QString lock = withRuntime ? lockFile() : programFile(QStringLiteral("solvane.lock"));
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(kind.name) + (withRuntime ? ", runtime folder" : ", program folder"));
            for (const QString& where : { lock, programFile(QStringLiteral("solvane.lock")) }) {
                QFile f(where);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(kind.bytes);
            }
            first.setProcessEnvironment(e);
            first.setProcessChannelMode(QProcess::MergedChannels);
            first.start(binary, {});
            ASSERT_TRUE(first.waitForStarted(10000));
            EXPECT_EQ(waitForWindow(first.processId()).size(), 1) << first.readAll().toStdString();
            EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("show.txt"))));
            end(first);
            QFile::remove(programFile(QStringLiteral("show.txt")));
        }
    }
}

// A lock file that cannot be used (a folder has its name) does not stop the alarm clock: the start
// locks the program folder instead and shows its window, and a second start still finds it,
// hands over and ends.
TEST_F(TwoStarts, ALockFileThatIsAFolderStillGivesOneProgram)
{
    ASSERT_TRUE(QDir().mkpath(programFolder()));
    for (const bool withRuntime : { true, false }) {
        SCOPED_TRACE(withRuntime ? "runtime folder" : "program folder");
        QProcessEnvironment e = env;
        if (!withRuntime)
            e.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        const QString lock = withRuntime ? lockFile() : programFile(QStringLiteral("solvane.lock"));
        QFile::remove(lock);
        ASSERT_TRUE(QDir().mkpath(lock)); // a folder where the lock file belongs

        first.setProcessEnvironment(e);
        first.start(binary, {});
        ASSERT_TRUE(first.waitForStarted(10000));
        EXPECT_EQ(waitForWindow(first.processId()).size(), 1)
            << QString::fromLocal8Bit(first.readAllStandardError()).toStdString();
        other.setProcessEnvironment(e);
        other.start(binary, {});
        ASSERT_TRUE(other.waitForFinished(20000)) << "the second start did not end";
        EXPECT_EQ(other.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(other.exitCode(), 0) << QString::fromLocal8Bit(other.readAllStandardError()).toStdString();
        for (int i = 0; i < 60 && QFile::exists(programFile(QStringLiteral("show.txt"))); ++i)
            QTest::qWait(50);
        EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("show.txt"))))
            << "the running program did not take the hand-off";
        EXPECT_EQ(first.state(), QProcess::Running);
        const QString said = QString::fromLocal8Bit(first.readAllStandardError());
        EXPECT_TRUE(said.contains(lock)) << said.toStdString();
        end(first);
        EXPECT_TRUE(QFileInfo(lock).isDir()) << "the folder was touched";
        QDir(lock).removeRecursively();
    }
}

TEST_F(TwoStarts, TwoStartsAtTheSameMomentGiveOneProgram)
{
    for (QProcess* p : { &first, &other }) {
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
    }
    first.start(binary, {});
    other.start(binary, {});
    ASSERT_TRUE(first.waitForStarted(10000));
    ASSERT_TRUE(other.waitForStarted(10000));

    // One of them hands over and ends; the other keeps running with its window.
    QProcess* ended = nullptr;
    for (int i = 0; i < 400 && !ended; ++i) {
        if (first.state() == QProcess::NotRunning)
            ended = &first;
        else if (other.state() == QProcess::NotRunning)
            ended = &other;
        else
            QTest::qWait(50);
    }
    ASSERT_NE(ended, nullptr) << "neither start ended";
    QProcess* running = ended == &first ? &other : &first;
    EXPECT_EQ(ended->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(ended->exitCode(), 0) << ended->readAll().toStdString();
    ASSERT_EQ(running->state(), QProcess::Running) << running->readAll().toStdString();
    EXPECT_EQ(waitForWindow(*running, running->processId()).size(), 1);
    for (int i = 0; i < 60 && QFile::exists(programFile(QStringLiteral("show.txt"))); ++i)
        QTest::qWait(50);
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("show.txt"))))
        << "the running program did not take the hand-off";
    EXPECT_EQ(running->state(), QProcess::Running);
}
