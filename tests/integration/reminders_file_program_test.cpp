// The built program's start and quit with a "reminders.txt" it cannot take as a list of
// reminders: lines that are not reminders, or a file far larger than any list. The start says so
// on the face line, and a logout's SIGTERM, whose quit saves, leaves the file as it was.
#include "core/app_state.h"
#include "core/settings_store.h"
#include "support/program_under_test.h"
#include "support/quiet_new_user.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

namespace {

class RemindersFileProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString missing = ProgramUnderTest::missingServices();
        ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
        // A user who has used the program a while: settings saved, so the start loads them.
        folder.installSupplied();
        ASSERT_TRUE(CreateUser(quietNewUser()));
        AppState::instance().settings.FirstTimer = 20;
        SaveChanges();
        AppState::reset();
    }

    void start() { ASSERT_TRUE(program.start()) << program.error().toStdString(); }

    // Waits until the program said `text`.
    bool said(const QString& text) { return program.waitForOutput(text, 30000); }
    QString log() { return program.output(); }

    // A logout: the quit sequence runs and saves every settings file.
    void quitWithSigterm()
    {
        ASSERT_TRUE(program.quit()) << "SIGTERM did not end the program";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << log().toStdString();
        EXPECT_EQ(program.exitCode(), 0) << log().toStdString();
        // The start and the quit each count a use: the quit did save.
        EXPECT_TRUE(folder.read(QStringLiteral("news.ini")).contains(" #FirstTimer = 22 "))
            << log().toStdString();
    }

    TempProgramFolder folder;
    ProgramUnderTest program { folder };
};

TEST_F(RemindersFileProgram, LinesThatAreNotRemindersAreToldAndTheQuitKeepsThem)
{
    const QByteArray file("#M December #D 2026-12-24 7:00:00 AM #L Gifts #H 7 #S 00 #S 1 #T regular #O 0 "
                          "#Y 2026 #X  #F \r\n"
                          "Shopping: bread, milk\r\n"
                          "\r\n"
                          "#M January #D 2027-01-1 9:30:00 AM #L Ask for the keys #H 9 #S 30 #S 1 #T regular "
                          "#O 0 #Y 2027 #X  #F \r\n"
                          "last words of a note\r\n");
    folder.write(QStringLiteral("reminders.txt"), file);
    start();
    EXPECT_TRUE(said(QStringLiteral("solvane.scroller: alert 2 lines of \"reminders.txt\" hold no reminder "
                                    "Solvane can read: they stay in the file as they are.")))
        << log().toStdString();
    quitWithSigterm();
    EXPECT_EQ(folder.read(QStringLiteral("reminders.txt")), file);
}

TEST_F(RemindersFileProgram, AFileFarLargerThanAnyListIsRefusedAndTheQuitLeavesItAlone)
{
    // 20 MB of reminder lines, written by another tool with LF endings: the program's own save
    // would write them with CR LF.
    const QByteArray line("#M December #D 2026-12-24 7:00:00 AM #L Gifts #H 7 #S 00 #S 1 #T regular #O 0 "
                          "#Y 2026 #X  #F \n");
    QByteArray file;
    file.reserve(20 * 1024 * 1024 + line.size());
    while (file.size() < 20 * 1024 * 1024)
        file += line;
    folder.write(QStringLiteral("reminders.txt"), file);
    start();
    EXPECT_TRUE(
        said(QStringLiteral("solvane.scroller: alert \"reminders.txt\" is 20 MB, far more than any list "
                            "of reminders: Solvane did not read it and keeps it as it is, so its "
                            "reminders do not ring and new ones are not saved.")))
        << log().left(4000).toStdString();
    quitWithSigterm();
    EXPECT_TRUE(folder.read(QStringLiteral("reminders.txt")) == file)
        << "reminders.txt was written over: " << folder.read(QStringLiteral("reminders.txt")).size()
        << " bytes";
}

}
