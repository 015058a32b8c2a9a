// The built program's start and quit with the user's files: a start that loads the settings and a
// logout's SIGTERM, which saves. What the program did not load stays as it was; a read-only
// folder still starts, says once that nothing can be saved, and quits cleanly.
#include "../core/small_file_system.h"
#include "core/app_state.h"
#include "core/ole_date.h"
#include "core/settings_store.h"
#include "support/program_under_test.h"
#include "support/quiet_new_user.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QTime>

#include <csignal>
#include <functional>
#include <iostream>

#include <sys/resource.h>

namespace {

const QByteArray kReminders("#D 12/24/2026 7:00:00 AM #L Gifts\r\n#D 1/1/2027 #L Ask for the keys\r\n");

class ProgramStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString missing = ProgramUnderTest::missingServices();
        ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
    }

    // The files of a user who has used the program a while: settings saved by the program,
    // reminders written by it in an earlier session.
    void userFiles()
    {
        folder.installSupplied();
        ASSERT_TRUE(CreateUser(quietNewUser()));
        AppState& s = AppState::instance();
        s.record.dailyWakeTime = OleDate::fromTime(QTime(6, 10));
        s.settings.FirstTimer = 20;
        SaveChanges();
        folder.write(QStringLiteral("reminders.txt"), kReminders);
        AppState::reset();
    }

    // childSetup runs in the program's process before it starts.
    void start(const std::function<void()>& childSetup = {})
    {
        ProgramUnderTest::Options options;
        options.environment.insert(QStringLiteral("QT_LOGGING_RULES"),
            QStringLiteral("solvane.settings.info=true\nsolvane.scroller.info=true"));
        options.childSetup = childSetup;
        ASSERT_TRUE(program.start(options)) << program.error().toStdString();
    }

    // Waits until the program said `text`.
    bool said(const QString& text) { return program.waitForOutput(text, 30000); }
    std::string log() { return program.output().toStdString(); }

    void quitWithSigterm()
    {
        ASSERT_TRUE(program.quit()) << "SIGTERM did not end the program";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << log();
        EXPECT_EQ(program.exitCode(), 0) << log();
    }

    TempProgramFolder folder;
    ProgramUnderTest program { folder };
};

TEST_F(ProgramStart, AStartAndAQuitKeepTheRemindersNothingLoaded)
{
    userFiles();
    start();
    ASSERT_TRUE(said(QStringLiteral("solvane.settings: loaded from"))) << log();
    quitWithSigterm();

    // The quit saved the loaded settings (the start and the quit each count a use) and left the
    // reminders alone.
    EXPECT_TRUE(folder.read(QStringLiteral("news.ini")).contains(" #FirstTimer = 22 ")) << log();
    EXPECT_EQ(folder.read(QStringLiteral("reminders.txt")), kReminders);
}

TEST_F(ProgramStart, AReadOnlyFolderStartsSaysSoOnceAndQuits)
{
    SmallFileSystem disk(folder.path(), 64 * 1024 * 1024);
    if (!disk.canMakeReadOnly())
        GTEST_SKIP() << "NOT RUN: no way to make the folder read-only: " << disk.why();
    userFiles();
    const QByteArray news = folder.read(QStringLiteral("news.ini"));
    const QByteArray record = folder.read(QStringLiteral("sv.ini"));
    ASSERT_TRUE(disk.makeReadOnly());

    start();
    ASSERT_TRUE(said(QStringLiteral("solvane.settings: loaded from"))) << log();
    EXPECT_TRUE(said(QStringLiteral("alert Solvane cannot save changes to your settings: its folder ")))
        << log();
    EXPECT_TRUE(program.running()) << log();
    quitWithSigterm();

    EXPECT_EQ(program.output().count(QStringLiteral("solvane.scroller: alert Solvane cannot save")), 1)
        << log();
    EXPECT_EQ(folder.read(QStringLiteral("news.ini")), news);
    EXPECT_EQ(folder.read(QStringLiteral("sv.ini")), record);
}

TEST_F(ProgramStart, AQuitOnAFullDiskKeepsThePreviousFiles)
{
    // A small file system that fills up once the program runs, or else a file-size limit of the
    // program's process, which fails every write of more than a few hundred bytes.
    SmallFileSystem disk(folder.path(), 64 * 1024 * 1024);
    if (!disk.mounted())
        std::cout << "the full disk is a file-size limit: " << disk.why() << "\n";
    userFiles();
    const QByteArray news = folder.read(QStringLiteral("news.ini"));
    const QByteArray record = folder.read(QStringLiteral("sv.ini"));

    if (disk.mounted()) {
        start();
    } else {
        start([] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit { 512, 512 };
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    ASSERT_TRUE(said(QStringLiteral("solvane.settings: loaded from"))) << log();
    if (disk.mounted()) {
        ASSERT_GT(disk.fill(QStringLiteral("filler")), 0);
    }
    quitWithSigterm();

    EXPECT_TRUE(program.output().contains(QStringLiteral("settings not saved"))) << log();
    EXPECT_EQ(folder.read(QStringLiteral("news.ini")), news);
    EXPECT_EQ(folder.read(QStringLiteral("sv.ini")), record);
    EXPECT_EQ(folder.read(QStringLiteral("reminders.txt")), kReminders);
}

}
