/*
 * Exercises the in-memory debug list, the log files in the program folder and the check for
 * required files. A fake clock supplies the time stamps, a temporary folder takes the files, and a
 * recording UI port shows whether a message appeared or the program was told to end.
 */
#include "core/app_state.h"
#include "core/error_report.h"
#include "core/logging.h"
#include "core/support_contact.h"
#include "support/fake_clock.h"
#include "support/recording_ui_port.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

class LoggingTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    FakeClock clock { QDateTime(QDate(2026, 12, 21), QTime(20, 5, 3), QTimeZone("Europe/Berlin")) };
    RecordingUiPort ui;
};

// Of 2500 entries the oldest 499 are dropped, so the list starts at entry 499. The clock moves on
// after entry 1000, which shows that each entry keeps the time at which it was saved.
TEST_F(LoggingTest, DebugListKeeps2001NewestLast)
{
    for (int i = 0; i < 2500; ++i) {
        SaveLog(QStringLiteral("entry %1").arg(i));
        if (i == 1000)
            clock.advance(1);
    }
    const QStringList& list = AppState::instance().DebugList;
    ASSERT_EQ(list.size(), 2001);
    EXPECT_EQ(list.first(), QStringLiteral("8:05:03 PM: entry 499"));
    EXPECT_EQ(list.last(), QStringLiteral("8:05:04 PM: entry 2499"));
    EXPECT_TRUE(ui.messages.isEmpty());
}

// The second call appends rather than overwrites; 65 seconds after 8:05:03 is 8:06:08.
TEST_F(LoggingTest, LogFileGetsOneLinePerCallWithDateAndTime)
{
    TSlog(QStringLiteral("Alarm fired"));
    clock.advance(65);
    TSlog(QStringLiteral("Stopped"));
    EXPECT_EQ(folder.read(QStringLiteral("log.txt")),
        QByteArray("Alarm fired - 12/21/26 8:05:03 PM\r\nStopped - 12/21/26 8:06:08 PM\r\n"));
}

// The two files differ: the log is removed, while alarmts.txt stays with a single empty line.
TEST_F(LoggingTest, StartFilesAreClearedAndReset)
{
    folder.write(QStringLiteral("log.txt"), "old line\r\n");
    folder.write(QStringLiteral("alarmts.txt"), "a\r\nb\r\n");
    deleteLogFile();
    resetAlarmTsFile();
    EXPECT_FALSE(folder.exists(QStringLiteral("log.txt")));
    EXPECT_EQ(folder.read(QStringLiteral("alarmts.txt")), QByteArray("\r\n"));
    deleteLogFile(); // nothing to delete is no error
    EXPECT_TRUE(ui.messages.isEmpty());
}

// A missing file gives an empty path and an immediate end without the unload step.
TEST_F(LoggingTest, OpenLocalCheckNamesTheMissingFileAndEndsWithoutSaving)
{
    SupportContact::setAddress(QStringLiteral("help@example.org"));
    EXPECT_TRUE(OpenLocalCheck(QStringLiteral("data-cat.txt")).isEmpty());
    // This fixture does not restore the address, so it is done here, before an ASSERT can leave
    // the test. The message was already built with the address set above.
    SupportContact::reset();

    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.first(),
        QStringLiteral("A file called ") + folder.path()
            + QStringLiteral(
                "/data-cat.txt could not be found and is needed in order to run Solvane. The best way "
                "to fix this is to reinstall Solvane. If you didn't delete that file, please contact "
                "help@example.org and explain how it happened. The program will now terminate."));
    EXPECT_EQ(ui.endAtOnceCodes, QList<int>({ kEndAtOnceExitCode }));
    EXPECT_EQ(ui.unloadAllCalls, 0);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(LoggingTest, OpenLocalCheckGivesThePathOfAPresentFile)
{
    folder.write(QStringLiteral("data-cat.txt"), "x\r\n");
    EXPECT_EQ(
        OpenLocalCheck(QStringLiteral("data-cat.txt")), folder.path() + QStringLiteral("/data-cat.txt"));
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(ui.endAtOnceCodes.isEmpty());
}

}
