// The built program started with a stored file it cannot read: a damaged "sv.ini", or a folder
// where a stored file belongs. It shows its window and says on the face line what is wrong, uses
// what the other files hold, and a logout's SIGTERM saves without writing over what it could not
// read: a damaged record is kept beside it, a folder is left as it is.
#include "../core/record_bytes.h"
#include "core/app_state.h"
#include "core/ole_date.h"
#include "core/settings_record.h"
#include "core/settings_store.h"
#include "support/program_under_test.h"
#include "support/quiet_new_user.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <gtest/gtest.h>

namespace {

const QByteArray kReminders("#D 12/24/2026 7:00:00 AM #L Gifts\r\n");

class UnreadableFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString missing = ProgramUnderTest::missingServices();
        ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
    }

    // The files of a user who has used the program a while: an alarm at 8:15 AM, which the clock
    // showed when the settings were saved, two newspapers and a reminder.
    static void userFiles(const TempProgramFolder& folder)
    {
        folder.installSupplied();
        ASSERT_TRUE(CreateUser(quietNewUser()));
        AppState& s = AppState::instance();
        s.record.dailyWakeTime = OleDate::fromTime(QTime(8, 15));
        s.Heures = QStringLiteral("8");
        s.Minutes = QStringLiteral("15");
        s.settings.FirstTimer = 20;
        s.settings.vDontShow = true;
        s.Adresses = QStringList { QStringLiteral("Le Monde @ https://lemonde.example"),
            QStringLiteral("BBC @ https://bbc.example") };
        SaveChanges();
        folder.write(QStringLiteral("reminders.txt"), kReminders);
        AppState::reset();
    }

    // Starts the program at noon by its clock, far from the alarm, with the settings store's
    // log lines on its output too; the main window is up.
    static void startAtNoon(ProgramUnderTest& program)
    {
        ProgramUnderTest::Options options;
        options.startAt = QDateTime(QDate::currentDate().addDays(1), QTime(12, 0));
        options.environment.insert(QStringLiteral("QT_LOGGING_RULES"),
            QStringLiteral("solvane.scroller.info=true\nsolvane.settings.info=true"));
        ASSERT_TRUE(program.start(options)) << program.error().toStdString();
        ASSERT_FALSE(program.waitForWindow().isEmpty())
            << "no window; the program said: " << program.output().toStdString();
    }

    static void quit(ProgramUnderTest& program)
    {
        ASSERT_TRUE(program.quit()) << "SIGTERM did not end the program";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.output().toStdString();
        EXPECT_EQ(program.exitCode(), 0) << program.output().toStdString();
    }

    static QTime savedWakeTime(const TempProgramFolder& folder)
    {
        SettingsRecord record;
        SettingsRecordFile::decode(folder.read(QStringLiteral("sv.ini")), record);
        return OleDate::time(record.dailyWakeTime);
    }
};

}

TEST_F(UnreadableFiles, ADamagedRecordIsToldKeptAndTheAlarmKeepsItsTime)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        { "empty", QByteArray() },
        { "random bytes", noiseBytes(7300, 7) },
        { "a 10 MB line", QByteArray(10 * 1024 * 1024, 'x') + "\r\n" },
        { "junk bytes", QByteArray("\x00\xff\xfe\x13\x1b[2J junk", 12) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempProgramFolder folder;
        ASSERT_NO_FATAL_FAILURE(userFiles(folder));
        folder.write(QStringLiteral("sv.ini"), c.bytes);

        ProgramUnderTest program(folder);
        ASSERT_NO_FATAL_FAILURE(startAtNoon(program));
        ASSERT_TRUE(program.waitForOutput(
            QStringLiteral("solvane.scroller: alert Solvane could not read all of its alarm settings")));
        EXPECT_TRUE(program.waitForOutput(QStringLiteral("The alarm is set for 8:15 AM")));
        ASSERT_NO_FATAL_FAILURE(quit(program));

        EXPECT_EQ(program.output().count(QStringLiteral("solvane.scroller: alert")), 1)
            << program.output().toStdString();
        EXPECT_EQ(folder.read(QStringLiteral("sv.ini.damaged")), c.bytes) << "the damaged file was not kept";
        EXPECT_EQ(folder.read(QStringLiteral("sv.ini")).size(), 7300);
        EXPECT_EQ(savedWakeTime(folder), QTime(8, 15));
        EXPECT_TRUE(folder.read(QStringLiteral("news.ini")).contains(" #Heures = 8 #minutes = 15 "));
        EXPECT_TRUE(program.log().contains(QStringLiteral("sv.ini is damaged")))
            << program.log().toStdString();
        EXPECT_EQ(folder.read(QStringLiteral("reminders.txt")), kReminders);
    }
}

TEST_F(UnreadableFiles, AFolderWhereAStoredFileBelongsIsToldAndLeftAsItIs)
{
    const char* const names[] = { "sv.ini", "news.ini", "selpap.txt", "weekly.ini", "data-cat.txt" };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const QString file = QString::fromLatin1(name);
        TempProgramFolder folder;
        ASSERT_NO_FATAL_FAILURE(userFiles(folder));
        ASSERT_TRUE(QFile::remove(folder.file(file)));
        ASSERT_TRUE(QDir().mkpath(folder.file(file)));
        folder.write(file + QStringLiteral("/the user's"), "kept");

        ProgramUnderTest program(folder);
        ASSERT_NO_FATAL_FAILURE(startAtNoon(program));
        // The settings were loaded: no wizard for a new user.
        EXPECT_TRUE(program.waitForOutput(QStringLiteral("solvane.settings: loaded from")));
        EXPECT_TRUE(program.waitForOutput(
            QStringLiteral("solvane.scroller: alert Solvane cannot read or save ") + file));
        ASSERT_NO_FATAL_FAILURE(quit(program));

        EXPECT_TRUE(QFileInfo(folder.file(file)).isDir());
        EXPECT_EQ(folder.read(file + QStringLiteral("/the user's")), QByteArray("kept"));
        // The quit saved what could be saved; the alarm kept its time.
        const QByteArray news = folder.read(QStringLiteral("news.ini"));
        if (file == QLatin1String("sv.ini")) {
            EXPECT_TRUE(news.contains(" #Heures = 8 #minutes = 15 "));
        } else {
            EXPECT_EQ(savedWakeTime(folder), QTime(8, 15));
        }
        if (file != QLatin1String("news.ini")) {
            EXPECT_TRUE(news.contains(" #FirstTimer = 22 ")) << program.output().toStdString();
        }
        if (file != QLatin1String("selpap.txt")) {
            EXPECT_TRUE(folder.read(QStringLiteral("selpap.txt")).startsWith("Le Monde @ "));
        }
        EXPECT_EQ(folder.read(QStringLiteral("reminders.txt")), kReminders);
    }
}
