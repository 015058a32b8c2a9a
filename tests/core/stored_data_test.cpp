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

#include "support/quiet_new_user.h"
#include "support/recording_ui_port.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
// `wake` (the clock showing it, on its 12-hour face), two newspapers, and the reminders the
// reminders loader reads.
void saveUserSettings(const QTime& wake)
{
    ASSERT_TRUE(CreateUser(quietNewUser()));
    AppState& st = AppState::instance();
    st.record.dailyWakeTime = OleDate::fromTime(wake);
    st.Heures = QString::number(wake.hour() % 12 == 0 ? 12 : wake.hour() % 12);
    st.Minutes = wake.toString(u("mm"));
    st.Adresses = QStringList({ u("Le Monde @ https://lemonde.example"), u("BBC @ https://bbc.example") });
    st.proglist = QStringList({ u("/usr/bin/xterm") });
    st.AlSetRem = QStringList({ u("#D 12/24/2026 7:00:00 AM #L Gifts") });
    st.remindersLoaded = true;
    SaveChanges();
}

// A restart: a fresh state and the start's load.
void restart()
{
    AppState::reset();
    LoaderVar(quietNewUser());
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
    TempProgramFolder folder;
    RecordingUiPort ui;
    folder.write(u("data-cat.txt"), QByteArray());
    ASSERT_TRUE(CreateUser(quietNewUser()));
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
    st.remindersLoaded = true;
    SaveChanges();
    ASSERT_TRUE(ui.scroller.isEmpty()) << ui.scroller.join(u("\n")).toStdString();
    const SettingsRecord saved = st.record;
    const LineSettings savedLine = st.settings;
    const QStringList adresses = st.Adresses;
    const QStringList programs = st.proglist;
    EXPECT_EQ(folder.read(u("reminders.txt")), u("#D 12/24/2026 #L Подарки 🎁\r\n").toUtf8());

    restart();
    const AppState& back = AppState::instance();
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
    EXPECT_EQ(folder.read(u("sv.ini")).size(), 7300);

    // Saved and loaded again, the files stay byte for byte what they were.
    SaveChanges();
    const std::map<QString, QByteArray> first = snapshot(folder);
    restart();
    SaveChanges();
    const std::map<QString, QByteArray> second = snapshot(folder);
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
    const QString cyrillic(150, QChar(0x0436)); // 300 bytes
    const Case cases[] = {
        { "cut inside the non-Western part", cyrillic, QString(100, QChar(0x0436)) },
        // The cut leaves only text Windows-1252 holds: it is stored as such, not as UTF-8.
        { "cut leaves a Western text", u("/music/") + QString(193, QLatin1Char('e')) + u("ł"),
            u("/music/") + QString(193, QLatin1Char('e')) },
        { "odd boundary", u("a") + cyrillic, u("a") + QString(99, QChar(0x0436)) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppState::reset();
        ASSERT_TRUE(CreateUser(quietNewUser()));
        AppState::instance().record.singleFile[1] = c.text;
        SaveChanges();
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
    const char* const leftovers[] = { "news.ini.aB3xYz", "sv.ini.000000", "weekly.ini.Q1w2E3",
        "reminders.txt.zzzzzz", "selpap.txt.AAAAAA", "alarmts.txt.k9K9k9" };
    const char* const kept[] = { "news.ini.bak", "notes.txt.backup", "song.mp3.aB3xYz", "sv.ini.aB3xYz7",
        "SND-Smooth - Airport.mp3", "sv.ini.damaged", "sv.ini.damaged-2" };
    for (const char* name : leftovers)
        folder.write(QString::fromLatin1(name), "half a save");
    for (const char* name : kept)
        folder.write(QString::fromLatin1(name), "the user's");

    restart();
    for (const char* name : leftovers)
        EXPECT_FALSE(folder.exists(QString::fromLatin1(name))) << name;
    for (const char* name : kept)
        EXPECT_EQ(folder.read(QString::fromLatin1(name)), QByteArray("the user's")) << name;
    EXPECT_EQ(dailyWakeTime(), QTime(6, 0));
}

// ---------------------------------------------------------------------------------------------
// Nonsense in the record

TEST(StoredData, AWakeUpTimeThatIsNoTimeIsReplacedToldAndLogged)
{
    struct Case {
        const char* name;
        double value;
        QTime expected; // the daily time; a weekly one that is no time becomes 7:00
    };
    double allOnes;
    std::memset(&allOnes, 0xFF, sizeof allOnes);
    // The daily time comes back as the clock showed it when the settings were saved.
    const Case cases[] = {
        { "0xFF bytes", allOnes, QTime(6, 0) },
        { "NaN", std::numeric_limits<double>::quiet_NaN(), QTime(6, 0) },
        { "+Inf", std::numeric_limits<double>::infinity(), QTime(6, 0) },
        { "-Inf", -std::numeric_limits<double>::infinity(), QTime(6, 0) },
        { "1e300", 1e300, QTime(6, 0) },
        { "-1e300", -1e300, QTime(6, 0) },
        { "beyond the year 9999", 2958466.5, QTime(6, 0) },
        // Values a Date holds stay, with or without a date part.
        { "6:30 AM", OleDate::fromTime(QTime(6, 30)), QTime(6, 30) },
        { "a date at 5:15 AM", OleDate::fromDateTime(QDate(2026, 12, 26), QTime(5, 15)), QTime(5, 15) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempProgramFolder folder;
        RecordingUiPort ui;
        folder.write(u("data-cat.txt"), QByteArray());
        saveUserSettings(QTime(6, 0));
        QByteArray record = folder.read(u("sv.ini"));
        RecordBytes bytes;
        bytes.bytes = record;
        bytes.date(506, c.value);
        bytes.date(672 + 8 * 3, c.value); // Tuesday's weekly time
        folder.write(u("sv.ini"), bytes.bytes);

        restart();
        const AppState& st = AppState::instance();
        const bool corrected = !OleDate::isDate(c.value);
        EXPECT_EQ(dailyWakeTime(), c.expected);
        EXPECT_EQ(OleDate::time(st.record.weeklyTimes[3]), corrected ? QTime(7, 0) : c.expected);
        EXPECT_EQ(st.DebugList.filter(u("in sv.ini is no time of day")).size(), corrected ? 2 : 0)
            << st.DebugList.join(u("\n")).toStdString();
        EXPECT_EQ(folder.read(u("log.txt")).contains("wake-up time"), corrected);
        // The rest of the record was read; the file as it was is kept, and the user is told.
        EXPECT_EQ(st.record.volume[1], 64980);
        EXPECT_EQ(folder.exists(u("sv.ini.damaged")), corrected);
        if (corrected) {
            EXPECT_EQ(folder.read(u("sv.ini.damaged")), bytes.bytes);
        }
        EXPECT_EQ(ui.scroller.size(), corrected ? 1 : 0) << ui.scroller.join(u("\n")).toStdString();
        // What is saved back is the corrected time.
        SaveChanges();
        restart();
        EXPECT_EQ(dailyWakeTime(), c.expected);
        EXPECT_TRUE(AppState::instance().DebugList.filter(u("wake-up time")).isEmpty());
        EXPECT_EQ(ui.scroller.size(), corrected ? 1 : 0);
    }
}

// A record that is not one the program wrote: empty, random bytes, a long line of text, a few
// junk bytes, junk in the sound names, cut short before the wake-up time, or a whole record
// with junk after it (the record is read). The alarm takes the time the clock showed when the
// settings were saved, the user is told once on the face line, the file is kept beside it before
// anything saves over it, and the log says so.
TEST(StoredData, ADamagedRecordIsKeptToldOnceAndTheShownTimeStays)
{
    const QByteArray random = noiseBytes(7300, 20260501);
    RecordBytes junkNames;
    junkNames.date(506, OleDate::fromTime(QTime(9, 40)));
    junkNames.text(822, "SND-\x01\x02\x1b[2J", 200);
    enum class Saved { None, Start, Whole }; // what the damaged file holds of the saved record
    struct Case {
        const char* name;
        QByteArray bytes; // the damage, after what it holds of the saved record
        Saved saved;
    };
    const Case cases[] = {
        { "empty", QByteArray(), Saved::None },
        { "random bytes of a record's size", random, Saved::None },
        { "a 10 MB line", QByteArray(10 * 1024 * 1024, 'x') + "\r\n", Saved::None },
        { "a few junk bytes", QByteArray("\xff\xfe\x00\x13junk", 8), Saved::None },
        { "junk in the sound names", junkNames.bytes, Saved::None },
        { "cut short before the wake-up time", QByteArray(), Saved::Start },
        { "a whole record and a line of junk", QByteArray(1024 * 1024, 'j'), Saved::Whole },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempProgramFolder folder;
        RecordingUiPort ui;
        folder.write(u("data-cat.txt"), QByteArray());
        saveUserSettings(QTime(8, 15));
        AppState::instance().record.volume[1] = 30000;
        AppState::instance().record.soundKind[1] = u("Start Internet Radio Station");
        SaveChanges();
        const QByteArray saved = folder.read(u("sv.ini"));
        const QByteArray damaged = (c.saved == Saved::Whole          ? saved
                                           : c.saved == Saved::Start ? saved.left(500)
                                                                     : QByteArray())
            + c.bytes;
        folder.write(u("sv.ini"), damaged);

        restart();
        const AppState& st = AppState::instance();
        // What could be read is used; beyond it, the defaults.
        const bool kept = c.saved == Saved::Whole;
        EXPECT_TRUE(st.settingsLoaded);
        EXPECT_EQ(dailyWakeTime(), QTime(8, 15));
        EXPECT_EQ(st.record.volume[1], kept ? 30000 : 64980);
        EXPECT_EQ(st.record.soundKind[1].trimmed(), kept ? u("Start Internet Radio Station") : u("Preset"));
        EXPECT_EQ(st.Adresses.size(), 2); // the other files were read as they are
        EXPECT_EQ(folder.read(u("sv.ini.damaged")), damaged);
        ASSERT_EQ(ui.scroller.size(), 1) << ui.scroller.join(u("\n")).toStdString();
        EXPECT_TRUE(
            ui.scroller[0].startsWith(u("alert: Solvane could not read all of its alarm settings in ")))
            << ui.scroller[0].toStdString();
        EXPECT_TRUE(ui.scroller[0].contains(folder.file(u("sv.ini.damaged"))))
            << ui.scroller[0].toStdString();
        EXPECT_TRUE(ui.scroller[0].contains(u("The alarm is set for 8:15 AM")))
            << ui.scroller[0].toStdString();
        EXPECT_TRUE(ui.messages.isEmpty()) << "no box may hold up the scheduler";
        EXPECT_TRUE(folder.read(u("log.txt")).contains("damaged"));

        // The next save writes a whole record; the kept copy stays as it was.
        SaveChanges();
        EXPECT_EQ(folder.read(u("sv.ini")).size(), 7300);
        EXPECT_EQ(folder.read(u("sv.ini.damaged")), damaged);
        restart();
        EXPECT_EQ(dailyWakeTime(), QTime(8, 15));
        EXPECT_EQ(ui.scroller.size(), 1) << "a sound record was told as damaged";
    }
}

TEST(StoredData, EachDamagedRecordIsKeptWithoutReplacingAnEarlierCopy)
{
    TempProgramFolder folder;
    RecordingUiPort ui;
    folder.write(u("data-cat.txt"), QByteArray());
    saveUserSettings(QTime(6, 45));
    folder.write(u("sv.ini"), "first damage");
    restart();
    SaveChanges();
    folder.write(u("sv.ini"), "second damage");
    restart();
    EXPECT_EQ(folder.read(u("sv.ini.damaged")), QByteArray("first damage"));
    EXPECT_EQ(folder.read(u("sv.ini.damaged-2")), QByteArray("second damage"));
    // A start that meets the same damage again (nothing saved in between) keeps no second copy.
    restart();
    EXPECT_FALSE(folder.exists(u("sv.ini.damaged-3")));
    ASSERT_EQ(ui.scroller.size(), 3);
    EXPECT_TRUE(ui.scroller[2].contains(folder.file(u("sv.ini.damaged-2")))) << ui.scroller[2].toStdString();
    EXPECT_EQ(dailyWakeTime(), QTime(6, 45));
}

// The face keeps hours on a 12-hour clock. A record cut short after its wake-up time keeps its
// afternoon; one that lost the time takes the morning, and says so.
TEST(StoredData, TheShownTimeKeepsTheAfternoonOfARecordThatHoldsIt)
{
    struct Case {
        const char* name;
        qsizetype keep; // bytes of the record left
        QTime expected;
    };
    const Case cases[] = {
        { "cut short after the wake-up time", 3000, QTime(20, 15) },
        { "cut short before it", 500, QTime(8, 15) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempProgramFolder folder;
        RecordingUiPort ui;
        folder.write(u("data-cat.txt"), QByteArray());
        saveUserSettings(QTime(20, 15));
        folder.write(u("sv.ini"), folder.read(u("sv.ini")).left(c.keep));
        restart();
        EXPECT_EQ(dailyWakeTime(), c.expected);
        ASSERT_EQ(ui.scroller.size(), 1);
        EXPECT_TRUE(ui.scroller[0].contains(u("cut short (%1 of 7300 bytes)").arg(c.keep)))
            << ui.scroller[0].toStdString();
        EXPECT_TRUE(ui.scroller[0].contains(u("The alarm is set for ") + c.expected.toString(u("h:mm AP"))))
            << ui.scroller[0].toStdString();
    }
}

// ---------------------------------------------------------------------------------------------
// A folder where a stored file belongs

TEST(StoredData, AFolderWhereAStoredFileBelongsIsToldAndLeftAloneAndTheRestIsUsed)
{
    // ("reminders.txt" is read, and told of, by the reminders loader.)
    const char* const names[]
        = { "sv.ini", "news.ini", "selpap.txt", "selprog.txt", "weekly.ini", "data-cat.txt" };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const QString file = QString::fromLatin1(name);
        TempProgramFolder folder;
        RecordingUiPort ui;
        folder.write(u("data-cat.txt"), QByteArray("Le Monde|https://lemonde.example\r\n"));
        saveUserSettings(QTime(6, 10));
        AppState::instance().settings.SnoozeDelay = 7;
        SaveChanges();
        ASSERT_TRUE(QFile::remove(folder.file(file)));
        ASSERT_TRUE(QDir().mkpath(folder.file(file + u("/inside"))));

        restart();
        AppState& st = AppState::instance();
        EXPECT_TRUE(st.settingsLoaded);
        EXPECT_FALSE(st.Loadage);
        EXPECT_TRUE(ui.endAtOnceCodes.isEmpty()) << "the program must go on ringing";
        EXPECT_EQ(ui.unloadAllCalls, 0);
        EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u("\n")).toStdString();
        // What the other files hold is in use.
        EXPECT_EQ(dailyWakeTime(), QTime(6, 10));
        EXPECT_EQ(st.settings.SnoozeDelay, file == u("news.ini") ? 5 : 7);
        EXPECT_EQ(st.Adresses.size(), file == u("selpap.txt") ? 0 : 2);
        EXPECT_EQ(st.ListeJ[1].size(), file == u("data-cat.txt") ? 0 : 1);
        ASSERT_EQ(ui.scroller.size(), 1) << ui.scroller.join(u("\n")).toStdString();
        EXPECT_TRUE(ui.scroller[0].startsWith(u("alert: Solvane cannot read or save ") + file + u(" in ")))
            << ui.scroller[0].toStdString();

        // Saves write the other files and leave the folder alone, without telling it again.
        st.settings.SnoozeDelay = 9;
        st.remindersLoaded = true;
        SaveChanges();
        EXPECT_TRUE(QFileInfo(folder.file(file + u("/inside"))).isDir());
        EXPECT_EQ(folder.read(u("news.ini")).contains(" #SnoozeDelay = 9 "), file != u("news.ini"));
        EXPECT_EQ(folder.read(u("sv.ini")).size(), file == u("sv.ini") ? 0 : 7300);
        EXPECT_EQ(ui.scroller.size(), 1);
    }
}

// A folder that takes a stored file's name while the program runs is told at the save that
// meets it, once.
TEST(StoredData, AFolderThatTakesAFileNameLaterIsToldOnceAtTheSave)
{
    TempProgramFolder folder;
    RecordingUiPort ui;
    folder.write(u("data-cat.txt"), QByteArray());
    saveUserSettings(QTime(6, 10));
    restart();
    ASSERT_TRUE(QFile::remove(folder.file(u("weekly.ini"))));
    ASSERT_TRUE(QDir().mkpath(folder.file(u("weekly.ini"))));
    AppState::instance().settings.SnoozeDelay = 9;
    AppState::instance().remindersLoaded = true;
    SaveChanges();
    SaveChanges();
    EXPECT_TRUE(folder.read(u("news.ini")).contains(" #SnoozeDelay = 9 "));
    EXPECT_TRUE(folder.exists(u("reminders.txt"))) << "the files after it were not saved";
    ASSERT_EQ(ui.scroller.size(), 1) << ui.scroller.join(u("\n")).toStdString();
    EXPECT_TRUE(
        ui.scroller[0].startsWith(u("alert: Solvane cannot save weekly.ini: a folder has taken its name")))
        << ui.scroller[0].toStdString();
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
