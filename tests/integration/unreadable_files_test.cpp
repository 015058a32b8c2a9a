// The built program started with a stored file it cannot read: a damaged "sv.ini", or a folder
// where a stored file belongs. It shows its window and says on the face line what is wrong, uses
// what the other files hold, and a logout's SIGTERM saves without writing over what it could not
// read: a damaged record is kept beside it, a folder is left as it is.
#include "core/app_state.h"
#include "core/ole_date.h"
#include "core/settings_record.h"
#include "core/settings_store.h"
#include "integration/built_program.h"
#include "support/temp_program_folder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QTime>
#include <gtest/gtest.h>

namespace {

const QString kBinary = QStringLiteral(SOLVANE_BINARY_DIR "/app/solvane");
const QByteArray kReminders("#D 12/24/2026 7:00:00 AM #L Gifts\r\n");

class UnreadableFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        display = qEnvironmentVariable("SOLVANE_TEST_DISPLAY");
        ASSERT_FALSE(display.isEmpty()) << "SOLVANE_TEST_DISPLAY is not set: run through scripts/test.sh";
        ASSERT_TRUE(QFile::exists(kBinary)) << kBinary.toStdString();
    }
    void TearDown() override { stop(); }

    // The files of a user who has used the program a while: an alarm at 8:15 AM, which the clock
    // showed when the settings were saved, two newspapers and a reminder.
    void userFiles(const TempProgramFolder& folder)
    {
        folder.installSupplied();
        ASSERT_TRUE(CreateUser());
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

    void start()
    {
        QProcessEnvironment env = builtProgramEnvironment(display);
        env.insert(QStringLiteral("QT_LOGGING_RULES"),
            QStringLiteral("solvane.scroller.info=true\nsolvane.settings.info=true"));
        program.setProcessEnvironment(env);
        log.clear();
        program.start(kBinary, {});
        ASSERT_TRUE(program.waitForStarted(10000));
    }

    // Waits until the program said `text` on stderr.
    bool said(const QString& text)
    {
        QDeadlineTimer deadline(30000);
        while (!log.contains(text) && !deadline.hasExpired() && program.state() == QProcess::Running) {
            program.waitForReadyRead(200);
            log += QString::fromLocal8Bit(program.readAllStandardError());
        }
        log += QString::fromLocal8Bit(program.readAllStandardError());
        return log.contains(text);
    }

    // The program's visible windows titled "Solvane".
    int windows()
    {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("DISPLAY"), display);
        p.setProcessEnvironment(e);
        p.start(QStringLiteral("xdotool"),
            { QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                QStringLiteral("--pid"), QString::number(program.processId()), QStringLiteral("--name"),
                QStringLiteral("^Solvane$") });
        p.waitForFinished(10000);
        return int(QString::fromLocal8Bit(p.readAllStandardOutput())
                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                       .size());
    }
    bool windowShown()
    {
        QDeadlineTimer deadline(15000);
        while (windows() == 0 && !deadline.hasExpired() && program.state() == QProcess::Running)
            QTest::qWait(100);
        return windows() > 0;
    }

    void quitWithSigterm()
    {
        program.terminate();
        ASSERT_TRUE(program.waitForFinished(20000)) << "SIGTERM did not end the program";
        log += QString::fromLocal8Bit(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << log.toStdString();
        EXPECT_EQ(program.exitCode(), 0) << log.toStdString();
    }
    void stop()
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(10000);
        }
    }

    static QTime savedWakeTime(const TempProgramFolder& folder)
    {
        SettingsRecord record;
        SettingsRecordFile::decode(folder.read(QStringLiteral("sv.ini")), record);
        return OleDate::time(record.dailyWakeTime);
    }

    QString display;
    QProcess program;
    QString log;
};

}

TEST_F(UnreadableFiles, ADamagedRecordIsToldKeptAndTheAlarmKeepsItsTime)
{
    QByteArray random(7300, '\0');
    quint32 seed = 7;
    for (char& c : random) {
        seed = seed * 1664525u + 1013904223u;
        c = char(seed >> 24);
    }
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        { "empty", QByteArray() },
        { "random bytes", random },
        { "a 10 MB line", QByteArray(10 * 1024 * 1024, 'x') + "\r\n" },
        { "junk bytes", QByteArray("\x00\xff\xfe\x13\x1b[2J junk", 12) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempProgramFolder folder;
        userFiles(folder);
        folder.write(QStringLiteral("sv.ini"), c.bytes);

        start();
        EXPECT_TRUE(windowShown()) << "no window; the program said: " << log.toStdString();
        ASSERT_TRUE(
            said(QStringLiteral("solvane.scroller: alert Solvane could not read all of its alarm settings")))
            << log.toStdString();
        EXPECT_TRUE(said(QStringLiteral("The alarm is set for 8:15 AM"))) << log.toStdString();
        quitWithSigterm();

        EXPECT_EQ(log.count(QStringLiteral("solvane.scroller: alert")), 1) << log.toStdString();
        EXPECT_EQ(folder.read(QStringLiteral("sv.ini.damaged")), c.bytes) << "the damaged file was not kept";
        EXPECT_EQ(folder.read(QStringLiteral("sv.ini")).size(), 7300);
        EXPECT_EQ(savedWakeTime(folder), QTime(8, 15));
        EXPECT_TRUE(folder.read(QStringLiteral("news.ini")).contains(" #Heures = 8 #minutes = 15 "));
        EXPECT_TRUE(folder.read(QStringLiteral("log.txt")).contains("sv.ini is damaged"));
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
        userFiles(folder);
        ASSERT_TRUE(QFile::remove(folder.file(file)));
        ASSERT_TRUE(QDir().mkpath(folder.file(file)));
        folder.write(file + QStringLiteral("/the user's"), "kept");

        start();
        EXPECT_TRUE(windowShown()) << "no window; the program said: " << log.toStdString();
        // The settings were loaded: no wizard for a new user.
        ASSERT_TRUE(said(QStringLiteral("solvane.settings: loaded from"))) << log.toStdString();
        EXPECT_TRUE(said(QStringLiteral("solvane.scroller: alert Solvane cannot read or save ") + file))
            << log.toStdString();
        quitWithSigterm();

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
            EXPECT_TRUE(news.contains(" #FirstTimer = 22 ")) << log.toStdString();
        }
        if (file != QLatin1String("selpap.txt")) {
            EXPECT_TRUE(folder.read(QStringLiteral("selpap.txt")).startsWith("Le Monde @ "));
        }
        EXPECT_EQ(folder.read(QStringLiteral("reminders.txt")), kReminders);
    }
}
