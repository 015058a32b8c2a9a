// What the settings store keeps on a bad day: lists it never read, names in any script, a full
// disk, a read-only folder, leftovers of interrupted saves and nonsense in the record.
#include "core/app_state.h"
#include "core/error_report.h"
#include "core/logging.h"
#include "core/ole_date.h"
#include "core/program_folder.h"
#include "core/settings_store.h"
#include "core/support_contact.h"
#include "record_bytes.h"
#include "small_file_system.h"

#include "support/recording_ui_port.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTime>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <optional>

#include <sys/resource.h>

namespace {

// Decodes the literals as UTF-8; read as Latin-1, the Cyrillic, Greek and Japanese names below
// would turn into other characters.
QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// The files compared before and after a save. log.txt is not among them, so logging does not
// disturb a comparison. The full-disk test expects all six to exist after saveUserSettings.
const char* const kSettingsFiles[]
    = { "news.ini", "sv.ini", "selpap.txt", "selprog.txt", "weekly.ini", "reminders.txt" };

// A missing file gets no key rather than an empty value, so comparing two snapshots also shows a
// file that was created or lost in between.
std::map<QString, QByteArray> snapshot(const TempProgramFolder& folder)
{
    std::map<QString, QByteArray> files;
    for (const char* name : kSettingsFiles) {
        if (folder.exists(QString::fromLatin1(name)))
            files[QString::fromLatin1(name)] = folder.read(QString::fromLatin1(name));
    }
    return files;
}

// Fetches the state on each call, so it can be used on both sides of a restart. It yields the time
// of day alone; a date part in the stored value does not show.
QTime dailyWakeTime()
{
    return OleDate::time(AppState::instance().record.dailyWakeTime);
}

// A user's folder as a first run and a few changes leave it: settings saved at wake-up time
// `wake`, two newspapers, and the reminders the reminders loader reads.
void saveUserSettings(const QTime& wake)
{
    // A failed ASSERT returns from this helper only; the calling test runs on with the failure
    // recorded.
    ASSERT_TRUE(CreateUser());
    AppState& st = AppState::instance();
    st.record.dailyWakeTime = OleDate::fromTime(wake);
    st.Adresses = QStringList({ u("Le Monde @ https://lemonde.example"), u("BBC @ https://bbc.example") });
    st.proglist = QStringList({ u("/usr/bin/xterm") });
    st.AlSetRem = QStringList({ u("#D 12/24/2026 7:00:00 AM #L Gifts") });
    st.remindersLoaded = true;
    SaveChanges();
}

// A restart: a fresh state and the start's load.
void restart()
{
    // The reset comes first so that values seen after the load came from the files and not from
    // memory. Tests fetch AppState::instance() again afterwards.
    AppState::reset();
    LoaderVar();
}

}

// ---------------------------------------------------------------------------------------------
// A list nobody loaded is not written

TEST(StoredData, TheRemindersSurviveAStartAndASaveThatDoNotLoadThem)
{
    // Tells a list that was never loaded from one that is loaded and empty: a save must leave the
    // file alone in the first case and empty it in the second.
    TempProgramFolder folder;
    RecordingUiPort ui;
    folder.write(u("data-cat.txt"), QByteArray());
    saveUserSettings(QTime(6, 30));
    // Two reminders where saveUserSettings saved one, so the file differs from anything the
    // program has held in memory.
    const QByteArray reminders("#D 12/24/2026 7:00:00 AM #L Gifts\r\n#D 1/1/2027 #L New year\r\n");
    folder.write(u("reminders.txt"), reminders);

    // The start loads the settings; nothing has read the reminders yet.
    restart();
    ASSERT_TRUE(AppState::instance().settingsLoaded);
    ASSERT_FALSE(AppState::instance().remindersLoaded);
    // A changed setting proves that the save really ran: news.ini must show 12 while reminders.txt
    // keeps its bytes.
    AppState::instance().settings.SnoozeDelay = 12;
    SaveChanges();
    EXPECT_TRUE(folder.read(u("news.ini")).contains(" #SnoozeDelay = 12 "));
    EXPECT_EQ(folder.read(u("reminders.txt")), reminders);

    // Once the reminders loader has filled the list, saves write it, an empty one too.
    AppState& st = AppState::instance();
    // One reminder replaces the two on disk, so the next check shows that the file is rewritten
    // and not appended to.
    st.AlSetRem = QStringList({ u("#D 1/1/2027 #L New year") });
    st.remindersLoaded = true;
    SaveChanges();
    EXPECT_EQ(folder.read(u("reminders.txt")), QByteArray("#D 1/1/2027 #L New year\r\n"));
    // remindersLoaded is still true here, which is what makes the empty list count as the user's
    // choice and empties the file.
    st.AlSetRem.clear();
    SaveChanges();
    EXPECT_EQ(folder.read(u("reminders.txt")), QByteArray());
}

// ---------------------------------------------------------------------------------------------
// Names in any script

TEST(StoredData, PathsAndTextsOutsideWindows1252SurviveASaveAndARestart)
{
    // Sends texts in several scripts through the record's fields, the settings line, the two lists
    // and the reminders, then reads them back after a restart.
    TempProgramFolder folder;
    RecordingUiPort ui;
    folder.write(u("data-cat.txt"), QByteArray());
    ASSERT_TRUE(CreateUser());
    AppState& st = AppState::instance();
    const QString home = u("/home/hł");
    // 200 bytes of UTF-8 fill the field exactly; a text of 200 characters in Cyrillic does not.
    const QString exactFit = u("/") + QString(98, QChar(0x0436)) + u("x");
    st.record.singleFile[1] = home + u("/Музыка/утро ☀.mp3");
    st.record.playlistFolder[1] = home + u("/音楽");
    st.record.radioAddress[2] = u("http://radio.example/ελληνικά");
    st.record.presetFile[3] = exactFit;
    st.record.externalProgram = home + u("/bin/плеер");
    st.record.playlistName = u("Ранок");
    st.settings.MessageAl = u("Пора вставать, café");
    st.settings.ISPwithClient = home + u("/dialer");
    st.Adresses
        = QStringList({ u("Ελληνικά @ https://news.example/ελ"), u("Le Monde @ https://lemonde.example") });
    st.proglist = QStringList({ home + u("/bin/ニュース") });
    st.AlSetRem = QStringList({ u("#D 12/24/2026 #L Подарки 🎁") });
    // Without this flag the save would skip reminders.txt and the check of its bytes below would
    // fail.
    st.remindersLoaded = true;
    SaveChanges();
    ASSERT_TRUE(ui.scroller.isEmpty()) << ui.scroller.join(u("\n")).toStdString();
    // Copies, not references: restart() resets the state these values live in.
    const SettingsRecord saved = st.record;
    const LineSettings savedLine = st.settings;
    const QStringList adresses = st.Adresses;
    const QStringList programs = st.proglist;
    EXPECT_EQ(folder.read(u("reminders.txt")), u("#D 12/24/2026 #L Подарки 🎁\r\n").toUtf8());

    restart();
    const AppState& back = AppState::instance();
    // The record's texts are compared trimmed, since a fixed-size field can come back with
    // trailing blanks. The settings line and the lists are compared as they are.
    EXPECT_EQ(back.record.singleFile[1].trimmed(), saved.singleFile[1]);
    EXPECT_EQ(back.record.playlistFolder[1].trimmed(), saved.playlistFolder[1]);
    EXPECT_EQ(back.record.radioAddress[2].trimmed(), saved.radioAddress[2]);
    EXPECT_EQ(back.record.presetFile[3].trimmed(), exactFit);
    EXPECT_EQ(back.record.externalProgram.trimmed(), saved.externalProgram);
    EXPECT_EQ(back.record.playlistName.trimmed(), saved.playlistName);
    EXPECT_EQ(back.settings.MessageAl, savedLine.MessageAl);
    EXPECT_EQ(back.settings.ISPwithClient, savedLine.ISPwithClient);
    EXPECT_EQ(back.Adresses, adresses);
    EXPECT_EQ(back.proglist, programs);
    // The record keeps its 7300 bytes whatever the scripts of its texts; a longer encoding must
    // not shift the fields that follow.
    EXPECT_EQ(folder.read(u("sv.ini")).size(), 7300);

    // Saved and loaded again, the files stay byte for byte what they were.
    SaveChanges();
    // The first snapshot is taken after one load and save, the second after another round. A text
    // that was encoded a second time, or grew by a blank on each pass, would show up as a
    // difference.
    const std::map<QString, QByteArray> first = snapshot(folder);
    restart();
    SaveChanges();
    const std::map<QString, QByteArray> second = snapshot(folder);
    // Equal sizes, together with the lookup of each first name in the second map, mean that both
    // hold the same files.
    ASSERT_EQ(second.size(), first.size());
    for (const auto& [name, bytes] : first)
        EXPECT_TRUE(second.at(name) == bytes) << name.toStdString() << " changed";
}

TEST(StoredData, AFixedTextTooLongInUtf8IsCutToWholeCharacters)
{
    TempProgramFolder folder;
    RecordingUiPort ui;
    folder.write(u("data-cat.txt"), QByteArray());
    struct Case {
        const char* name;
        QString text;
        QString expected; // what a restart reads
    };
    // The letter takes two bytes in UTF-8, and the field holds 200 bytes, so 100 of the 150
    // letters fit.
    const QString cyrillic(150, QChar(0x0436)); // 300 bytes
    // In the second row "/music/" and 193 letters make 7 + 193 = 200 bytes, so the two-byte last
    // letter falls off whole. In the third, "a" and 99 letters take 1 + 198 = 199 bytes; a further
    // letter would end at 201, so it is dropped rather than split and one byte stays over.
    const Case cases[] = {
        { "cut inside the non-Western part", cyrillic, QString(100, QChar(0x0436)) },
        // The cut leaves only text Windows-1252 holds: it is stored as such, not as UTF-8.
        { "cut leaves a Western text", u("/music/") + QString(193, QLatin1Char('e')) + u("ł"),
            u("/music/") + QString(193, QLatin1Char('e')) },
        { "odd boundary", u("a") + cyrillic, u("a") + QString(99, QChar(0x0436)) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is shared by the rows, so the state is reset before CreateUser to keep one
        // row's text out of the next.
        AppState::reset();
        ASSERT_TRUE(CreateUser());
        AppState::instance().record.singleFile[1] = c.text;
        SaveChanges();
        // The cut is judged by what the file gives back, not by the text still in memory.
        restart();
        EXPECT_EQ(AppState::instance().record.singleFile[1].trimmed(), c.expected);
    }
}

// ---------------------------------------------------------------------------------------------
// A full disk

class FullDisk : public ::testing::Test {
protected:
    // A small file system over the program folder where it can be mounted; else the file-size
    // limit of this process stands in for the full disk.
    void SetUp() override
    {
        // The mount hides what the folder held before, so the tests write their files after SetUp.
        // 64 KiB takes the six settings files and is still quick to fill.
        disk = std::make_unique<SmallFileSystem>(folder.path(), 64 * 1024);
        if (!disk->mounted()) {
            // A skip here also skips the test body. TearDown still runs, which is harmless because
            // makeRoom() finds nothing to undo.
            rlimit limit {};
            if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
                GTEST_SKIP() << "NOT RUN: neither a small file system (" << disk->why()
                             << ") nor a file-size limit for the full-disk test";
            std::cout << "the full disk is a file-size limit: " << disk->why() << "\n";
        }
    }
    // Repeats makeRoom() for a test that stopped at a failed ASSERT; otherwise the lowered limit
    // would stay on the process and hit the tests that follow.
    void TearDown() override { makeRoom(); }

    // From now on a write finds only roomLeft bytes (about: the file system counts in pages).
    void fillUp(qint64 roomLeft)
    {
        // Fills the disk to the last byte, then shortens the filler to give room back:
        // fillUp(4096) frees one 4096-byte page, fillUp(0) frees nothing.
        if (disk->mounted()) {
            ASSERT_GT(disk->fill(u("filler")), 0);
            QFile filler(folder.file(u("filler")));
            ASSERT_TRUE(filler.resize(std::max<qint64>(0, filler.size() - roomLeft)));
            return;
        }
        rlimit limit {};
        // The old limit is kept before it is changed, for makeRoom() to put back.
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        oldLimit = limit;
        // By default this signal ends the process when a write passes the limit. Ignored, it lets
        // the write fail with an error that the save can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        // The limit holds for each file by itself, not for the folder as a whole, and never goes
        // below 512: fillUp(0) still lets 512 bytes into a file, fillUp(4096) lets in 4096. Only
        // the soft limit is lowered, so it can be raised again without special rights.
        limit.rlim_cur = static_cast<rlim_t>(std::max<qint64>(roomLeft, 512));
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    // May be called more than once: the saved limit is dropped after use, and removing a filler
    // that is not there merely returns false.
    void makeRoom()
    {
        if (oldLimit) {
            ::setrlimit(RLIMIT_FSIZE, &*oldLimit);
            oldLimit.reset();
        }
        QFile::remove(folder.file(u("filler")));
    }

    // Declared before disk on purpose. Members are destroyed in reverse order, so the file system
    // is unmounted before the folder under it goes away.
    TempProgramFolder folder;
    RecordingUiPort ui;
    std::unique_ptr<SmallFileSystem> disk;
    // Empty unless the file-size limit stands in for the disk; a value here tells makeRoom() that
    // there is a limit to restore.
    std::optional<rlimit> oldLimit;
};

TEST_F(FullDisk, AFailedSaveKeepsThePreviousFilesAndTellsTheUserOnce)
{
    folder.write(u("data-cat.txt"), QByteArray());
    saveUserSettings(QTime(6, 15));
    ASSERT_TRUE(ui.scroller.isEmpty()) << ui.scroller.join(u("\n")).toStdString();
    const std::map<QString, QByteArray> before = snapshot(folder);
    // All six files must exist first, or the comparison after the failed save would pass without
    // covering them.
    ASSERT_EQ(before.size(), 6u);

    fillUp(0);
    AppState& st = AppState::instance();
    // The new time exists in memory alone while the disk is full: the files must keep 6:15 and the
    // running program must keep 8:30.
    st.record.dailyWakeTime = OleDate::fromTime(QTime(8, 30));
    SaveChanges();
    // The second save fails too, and must not add a second notice to the scroller.
    SaveChanges();
    // Room is made before the checks, so the filler is gone when the folder is searched for
    // leftover temporary files.
    makeRoom();

    EXPECT_EQ(snapshot(folder), before) << "a failed save replaced a file";
    EXPECT_TRUE(QDir(folder.path()).entryList({ u("*.??????") }, QDir::Files).isEmpty())
        << "temporary files left: " << QDir(folder.path()).entryList(QDir::Files).join(u(" ")).toStdString();
    ASSERT_EQ(ui.scroller.size(), 1) << ui.scroller.join(u("\n")).toStdString();
    EXPECT_TRUE(ui.scroller[0].startsWith(u("alert: Solvane cannot save your settings: the disk is full.")))
        << ui.scroller[0].toStdString();
    EXPECT_TRUE(ui.messages.isEmpty()) << "no box may hold up the scheduler";
    EXPECT_TRUE(ui.endAtOnceCodes.isEmpty()) << "the program must go on ringing";
    EXPECT_EQ(ui.unloadAllCalls, 0);
    EXPECT_EQ(dailyWakeTime(), QTime(8, 30)) << "the settings in use were lost";

    // With room again, the next change saves what is in use.
    SaveChanges();
    // Still the one notice from before: the save that works adds none. The restart then shows that
    // 8:30 reached the disk.
    EXPECT_EQ(ui.scroller.size(), 1);
    restart();
    EXPECT_EQ(dailyWakeTime(), QTime(8, 30));
}

TEST_F(FullDisk, RoomForTheSettingsLineButNotTheRecordKeepsTheOldRecordWhole)
{
    // Covers a save that fails partway: some files may fit, but the record must then be the old
    // one in full, never a shortened or mixed one.
    folder.write(u("data-cat.txt"), QByteArray());
    saveUserSettings(QTime(6, 15));
    const QByteArray record = folder.read(u("sv.ini"));
    // One page: the settings line fits in it, the 7300-byte record does not.
    fillUp(4096);
    AppState::instance().record.dailyWakeTime = OleDate::fromTime(QTime(8, 30));
    SaveChanges();
    makeRoom();
    // Compared byte for byte, which would catch a record cut off at the 4096 bytes there was room
    // for.
    EXPECT_EQ(folder.read(u("sv.ini")), record);
    EXPECT_EQ(ui.scroller.size(), 1);
    restart();
    // 6:15 is the time of the last complete save; 8:30 never reached the disk and is lost with the
    // restart.
    EXPECT_EQ(dailyWakeTime(), QTime(6, 15));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u("\n")).toStdString();
}

// ---------------------------------------------------------------------------------------------
// A read-only program folder

TEST(StoredData, AReadOnlyFolderLoadsWhatItHoldsAndSaysOnceThatChangesCannotBeSaved)
{
    TempProgramFolder folder;
    RecordingUiPort ui;
    // Comes after folder so that it is destroyed first, and before the files are written, since a
    // mount would hide files already there.
    SmallFileSystem disk(folder.path(), 1024 * 1024);
    if (!disk.canMakeReadOnly())
        GTEST_SKIP() << "NOT RUN: no way to make the folder read-only: " << disk.why();
    folder.write(u("data-cat.txt"), QByteArray("A|b\r\n"));
    saveUserSettings(QTime(5, 45));
    // weekly.ini missing: the load would create it.
    ASSERT_TRUE(QFile::remove(folder.file(u("weekly.ini"))));
    // Taken without weekly.ini, so a load that managed to create the file would make the later
    // comparison fail.
    const std::map<QString, QByteArray> before = snapshot(folder);
    ASSERT_TRUE(disk.makeReadOnly()) << std::strerror(errno);

    // The load itself runs into the read-only folder, as it wants to create weekly.ini; it must
    // still finish and keep the 5:45 and both newspapers.
    restart();
    AppState& st = AppState::instance();
    EXPECT_TRUE(st.settingsLoaded);
    EXPECT_FALSE(st.Loadage);
    EXPECT_EQ(dailyWakeTime(), QTime(5, 45));
    EXPECT_EQ(st.Adresses.size(), 2);
    EXPECT_EQ(st.weeklyText1[1], u("1")); // read as a fresh weekly file
    // The log and the start's scratch file cannot be written either: no error ends the program.
    TSlog(u("Decided by NEW system"));
    // This call and the log line before it have no result to check here. Their failures would show
    // below as a message box or a request to end the program.
    resetAlarmTsFile();
    st.settings.SnoozeDelay = 9;
    SaveChanges();
    SaveChanges();

    EXPECT_EQ(snapshot(folder), before);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u("\n")).toStdString();
    EXPECT_TRUE(ui.endAtOnceCodes.isEmpty());
    EXPECT_EQ(ui.unloadAllCalls, 0);
    // One notice for the load, the log, the scratch file and two saves together.
    ASSERT_EQ(ui.scroller.size(), 1) << ui.scroller.join(u("\n")).toStdString();
    EXPECT_EQ(ui.scroller[0],
        u("alert: Solvane cannot save changes to your settings: its folder ") + folder.path()
            + u(" is read-only. Your alarms ring with the settings that could be read."));
    // The change could not be saved but stays in use until the program ends.
    EXPECT_EQ(st.settings.SnoozeDelay, 9);
}

TEST(StoredData, AnEmptySettingsFileInAReadOnlyFolderLoadsTheDefaultsAndGoesOn)
{
    TempProgramFolder folder;
    RecordingUiPort ui;
    SmallFileSystem disk(folder.path(), 1024 * 1024);
    if (!disk.canMakeReadOnly())
        GTEST_SKIP() << "NOT RUN: no way to make the folder read-only: " << disk.why();
    folder.write(u("data-cat.txt"), QByteArray());
    saveUserSettings(QTime(5, 45));
    // Empties the settings line but leaves sv.ini whole, so the two can be told apart below: the
    // snooze delay falls back to 5 while the wake-up time stays 5:45.
    folder.write(u("news.ini"), QByteArray());
    ASSERT_TRUE(disk.makeReadOnly()) << std::strerror(errno);

    restart();
    const AppState& st = AppState::instance();
    EXPECT_TRUE(st.settingsLoaded);
    EXPECT_FALSE(st.Loadage);
    EXPECT_EQ(st.settings.SnoozeDelay, 5); // the new user's
    EXPECT_EQ(dailyWakeTime(), QTime(5, 45)); // the whole record is kept
    EXPECT_EQ(ui.messages.size(), 1); // the reset notice
    // Separate from the reset notice above: that one goes to a message box, the notice about the
    // read-only folder to the scroller.
    EXPECT_EQ(ui.scroller.size(), 1) << ui.scroller.join(u("\n")).toStdString();
    EXPECT_TRUE(ui.endAtOnceCodes.isEmpty());
    EXPECT_EQ(ui.unloadAllCalls, 0);
}

// ---------------------------------------------------------------------------------------------
// Leftovers of interrupted saves

TEST(StoredData, TheStartRemovesWhatInterruptedSavesLeftAndNothingElse)
{
    TempProgramFolder folder;
    RecordingUiPort ui;
    folder.write(u("data-cat.txt"), QByteArray());
    saveUserSettings(QTime(6, 0));
    // Each name is that of a file the program writes, followed by a dot and six letters or digits.
    const char* const leftovers[] = { "news.ini.aB3xYz", "sv.ini.000000", "weekly.ini.Q1w2E3",
        "reminders.txt.zzzzzz", "selpap.txt.AAAAAA", "alarmts.txt.k9K9k9" };
    // Near misses, each failing the pattern in one way: "bak" has three characters and "aB3xYz7"
    // seven, while notes.txt.backup and song.mp3.aB3xYz have six after a name that is not the
    // program's. A looser match would delete a user's file.
    const char* const kept[] = { "news.ini.bak", "notes.txt.backup", "song.mp3.aB3xYz", "sv.ini.aB3xYz7",
        "SND-Smooth - Airport.mp3" };
    for (const char* name : leftovers)
        folder.write(QString::fromLatin1(name), "half a save");
    for (const char* name : kept)
        folder.write(QString::fromLatin1(name), "the user's");

    restart();
    for (const char* name : leftovers)
        EXPECT_FALSE(folder.exists(QString::fromLatin1(name))) << name;
    for (const char* name : kept)
        EXPECT_EQ(folder.read(QString::fromLatin1(name)), QByteArray("the user's")) << name;
    // The real settings files next to the leftovers must have survived the cleaning too.
    EXPECT_EQ(dailyWakeTime(), QTime(6, 0));
}

// ---------------------------------------------------------------------------------------------
// Nonsense in the record

TEST(StoredData, AWakeUpTimeThatIsNoTimeBecomesSevenAndIsLogged)
{
    struct Case {
        const char* name;
        double value;
        QTime expected;
    };
    double allOnes;
    // Sets all 64 bits, which is a NaN with a different bit pattern from quiet_NaN() in the next
    // row.
    std::memset(&allOnes, 0xFF, sizeof allOnes);
    // Day 2958465 is 31 December 9999, so 2958466.5 is noon on the day after. Its fraction alone
    // would read as 12:00, but the value as a whole is out of range and must give 7:00.
    const Case cases[] = {
        { "0xFF bytes", allOnes, QTime(7, 0) },
        { "NaN", std::numeric_limits<double>::quiet_NaN(), QTime(7, 0) },
        { "+Inf", std::numeric_limits<double>::infinity(), QTime(7, 0) },
        { "-Inf", -std::numeric_limits<double>::infinity(), QTime(7, 0) },
        { "1e300", 1e300, QTime(7, 0) },
        { "-1e300", -1e300, QTime(7, 0) },
        { "beyond the year 9999", 2958466.5, QTime(7, 0) },
        // Values a Date holds stay, with or without a date part.
        { "6:30 AM", OleDate::fromTime(QTime(6, 30)), QTime(6, 30) },
        { "a date at 5:15 AM", OleDate::fromDateTime(QDate(2026, 12, 26), QTime(5, 15)), QTime(5, 15) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each row, so that a log.txt with a correction in it cannot leak into a
        // row that expects none.
        TempProgramFolder folder;
        RecordingUiPort ui;
        folder.write(u("data-cat.txt"), QByteArray());
        saveUserSettings(QTime(6, 0));
        QByteArray record = folder.read(u("sv.ini"));
        RecordBytes bytes;
        bytes.bytes = record;
        // Overwrites the eight bytes of the daily time inside a record that is otherwise valid, so
        // the load has nothing else to object to.
        bytes.date(506, c.value);
        // The weekly times are doubles of eight bytes starting at 672, so index 3 lies at 672 + 24
        // = 696. It is read back below as weeklyTimes[3].
        bytes.date(672 + 8 * 3, c.value); // Tuesday's weekly time
        folder.write(u("sv.ini"), bytes.bytes);

        restart();
        const AppState& st = AppState::instance();
        EXPECT_EQ(dailyWakeTime(), c.expected);
        EXPECT_EQ(OleDate::time(st.record.weeklyTimes[3]), c.expected);
        // Derived from the expected time, so a row with a valid time must not use 7:00 or it would
        // be taken for a corrected one.
        const bool corrected = c.expected == QTime(7, 0);
        // Two lines, one for the daily time and one for the weekly time, as both were overwritten.
        EXPECT_EQ(st.DebugList.filter(u("wake-up time")).size(), corrected ? 2 : 0)
            << st.DebugList.join(u("\n")).toStdString();
        EXPECT_EQ(folder.read(u("log.txt")).contains("wake-up time"), corrected);
        // What is saved back is the corrected time.
        SaveChanges();
        // After a save and another start nothing is left to correct, so the fresh DebugList has no
        // such line.
        restart();
        EXPECT_EQ(dailyWakeTime(), c.expected);
        EXPECT_TRUE(AppState::instance().DebugList.filter(u("wake-up time")).isEmpty());
    }
}

// ---------------------------------------------------------------------------------------------
// One support contact

TEST(StoredData, EveryMessageThatNamesSupportNamesTheOneContact)
{
    // Sets an address that differs from the usual one, so a message with a contact written into
    // its own text would be found out.
    TempProgramFolder folder;
    RecordingUiPort ui;
    SupportContact::setAddress(u("help@example.org"));
    AlertReset();
    OpenLocalCheck(u("absent.txt"));
    ErrMess(9, u("Proc - line #1"));
    const QUrl mail = supportMailUrl(u("Solvane - error"), u("body"));
    // The address is shared by the whole process. It is put back before the first check, so a
    // failed ASSERT cannot leave it set for other tests.
    SupportContact::reset();

    // The three calls above leave one message each, in that order; the count is asserted because
    // the checks below index into the list.
    ASSERT_EQ(ui.messages.size(), 3);
    EXPECT_TRUE(
        ui.messages[0].endsWith(u("If that problem happens too often, please contact help@example.org")))
        << ui.messages[0].toStdString();
    EXPECT_TRUE(ui.messages[1].contains(u("please contact help@example.org and explain")))
        << ui.messages[1].toStdString();
    EXPECT_TRUE(ui.messages[2].contains(u("send an email to help@example.org with this error number")))
        << ui.messages[2].toStdString();
    EXPECT_EQ(mail.path(), u("help@example.org"));
    // The match ignores case and word limits, so even a word such as "delivered" in one of these
    // messages would fail here.
    for (const QString& m : ui.messages)
        EXPECT_FALSE(m.contains(u("LIVE"), Qt::CaseInsensitive)) << m.toStdString();
}
