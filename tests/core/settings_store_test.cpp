/*
 * Runs whole loads and saves of the settings files in a temporary program folder and compares the
 * shared AppState and the bytes on disk. LoaderVar reads the settings line, the record and the
 * lists into AppState, CreateUser fills it with new-user values, and SaveChanges writes it back. A
 * test UiPort, installed for the length of a test, collects messages, holds the window position
 * and may ask for saves while events run. The tests also pin down when a save must write nothing:
 * before a load, during one, or after one that stopped.
 */
#include "core/app_state.h"
#include "core/ole_date.h"
#include "core/settings_line.h"
#include "core/settings_store.h"
#include "core/ui_port.h"
#include "record_bytes.h"
#include "small_file_system.h"
#include "support/quiet_new_user.h"
#include "support/quiet_ui_port.h"

#include "support/recording_ui_port.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTime>

#include <functional>
#include <map>

namespace {

// Decodes UTF-8, so accented letters in the expected texts are single characters.
QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// A missing fixture marks the test as failed but does not stop it; the bytes are then empty.
QByteArray fixture(const char* name)
{
    QFile f(QStringLiteral(SOLVANE_SOURCE_DIR "/tests/fixtures/") + QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing fixture " << name;
    return f.readAll();
}

// The files the program writes. The catalogue data-cat.txt is not among them, so snapshots do not
// cover it.
const char* const kSettingsFiles[]
    = { "news.ini", "sv.ini", "selpap.txt", "selprog.txt", "weekly.ini", "reminders.txt" };

// Every settings file's bytes (absent files are left out), to show that nothing was written.
std::map<QString, QByteArray> snapshot(const TempProgramFolder& folder)
{
    // An absent file has no entry, so a file created or deleted between two snapshots makes them
    // differ, just as changed bytes do.
    std::map<QString, QByteArray> files;
    for (const char* name : kSettingsFiles) {
        if (folder.exists(QString::fromLatin1(name)))
            files[QString::fromLatin1(name)] = folder.read(QString::fromLatin1(name));
    }
    return files;
}

// A record as another copy writes it, with the members the tests look at.
QByteArray handMadeRecord()
{
    // Bytes not set below stay zero, which makes the single files and playlist folders never
    // assigned texts.
    RecordBytes r;
    r.fill(6, 500, 'Z'); // reserved areas carry over
    r.date(506, OleDate::fromTime(QTime(6, 20)));
    r.int16(664, 1);
    r.int16(666, 1);
    r.int16(668, 30);
    for (int d = 1; d <= 7; ++d) {
        // Day d rings at (5 + d):10, from 6:10 on day 1 to 12:10 on day 7. Index 0 is not filled.
        r.date(672 + 8 * d, OleDate::fromTime(QTime(5 + d, 10)));
        // Days 1 and 7 are off, 2 to 6 on.
        r.int16(736 + 2 * d, d == 1 || d == 7 ? 0 : 1);
    }
    r.int16(760, 1);
    r.fill(762, 20, 'Q');
    for (int s = 0; s < 7; ++s) {
        // Three blanks in front here and two in the sound kind: the load strips them from some
        // slots, and the different counts show how many were taken.
        r.text(822 + 200 * s, "   C:\\Program Files\\Solvane\\SND-Smooth - Airport.mp3", 200);
        r.text(2222 + 80 * s, "  Start Internet Radio Station", 80);
        r.int16(2782 + 2 * s, 60);
        r.int16(2824 + 2 * s, 1);
        r.int32(2838 + 4 * s, 50000);
        r.text(5666 + 200 * s, "http://radio.example/stream", 200);
    }
    r.int16(7066, 1);
    r.int16(7068, 20);
    r.int16(7070, 30);
    r.int16(7072, 10);
    r.text(7078, "/usr/bin/mpv", 200);
    r.int16(7278, 1);
    r.int16(7284, 2);
    r.int32(7286, 1200);
    r.int32(7290, 2400);
    r.int16(7294, 2);
    return r.bytes;
}

// A settings folder as another machine left it.
void installFixtures(const TempProgramFolder& folder)
{
    // No reminders.txt is installed; tests that need one write it themselves.
    for (const char* name : { "news.ini", "selpap.txt", "selprog.txt", "weekly.ini", "data-cat.txt" })
        folder.write(QString::fromLatin1(name), fixture(name));
    folder.write(QStringLiteral("sv.ini"), handMadeRecord());
}

// A UiPort that lets a save request through each time events are let run.
class SavingUiPort final : public QuietTestUiPort {
public:
    // Installed by its constructor and removed by its destructor, so it has to be created before
    // the load and stay alive until the load is over.
    SavingUiPort() { UiPort::install(this); }
    ~SavingUiPort() override { UiPort::install(nullptr); }
    void processEvents() override
    {
        // Counted so that a test can prove events did run; without that, unchanged files would
        // prove nothing about the refused saves.
        ++runs;
        SaveChanges();
    }
    void showMessage(const QString& text) override { messages.append(text); }
    int runs = 0;
    QStringList messages;
};

}

TEST(SettingsStore, LoadsFilesWrittenOnAnotherMachine)
{
    TempProgramFolder folder;
    // Must exist before LoaderVar, which reports problems and moves the window through the
    // installed port.
    RecordingUiPort ui;
    installFixtures(folder);
    LoaderVar(quietNewUser());
    AppState& st = AppState::instance();
    const LineSettings& s = st.settings;

    // A repair would leave its notice here, so an empty list means the files were taken as they
    // are.
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u("\n")).toStdString();
    // On during a load and off when it has finished; a save is dropped while it is on.
    EXPECT_FALSE(st.Loadage);
    EXPECT_EQ(s.ChoixConnexion, 2);
    EXPECT_EQ(s.FirstTimer, 12);
    EXPECT_EQ(s.delais, 5);
    EXPECT_EQ(s.FAI, u("Maison ADSL"));
    EXPECT_EQ(st.Heures, u("6"));
    EXPECT_EQ(st.Minutes, u("45"));
    EXPECT_EQ(s.Browser, u("C:\\Program Files\\Mozilla Firefox\\firefox.exe"));
    // Not stored in the file, but derived from the end of the Browser path.
    EXPECT_EQ(s.BrowserDisplayName, u("firefox.exe"));
    EXPECT_EQ(s.DoCon.toDouble(), 1.0);
    EXPECT_EQ(s.MessageAl, u("Réveil ! Café"));
    EXPECT_EQ(s.SorteDAlarmeVar, 3);
    // The ChoixFormat item lands in this option of AppState and not among the line settings.
    EXPECT_EQ(st.formatOption, 2);
    EXPECT_EQ(s.AMPMformat, 0);
    EXPECT_EQ(s.SleepTout, 1);
    EXPECT_EQ(s.Dconn, 45);
    EXPECT_EQ(s.Dal, 6);
    EXPECT_EQ(s.ISPwithClient, u("C:\\Dialer\\dial.exe"));
    EXPECT_EQ(s.Volume, 30000);
    EXPECT_EQ(s.MP3player.toString(), u("Winamp"));
    EXPECT_EQ(s.SnoozeDelay, 9);
    EXPECT_EQ(s.ASYesNo.toDouble(), 1.0);
    EXPECT_EQ(s.ASdelay.toDouble(), 20.0);
    EXPECT_EQ(s.ASmp.toDouble(), 0.0);
    EXPECT_EQ(s.ASmppath.toString(), u("C:\\Music"));
    EXPECT_EQ(s.Randomizer, QVariant(true));
    EXPECT_EQ(s.VarUseAn.toDouble(), 1.0);
    EXPECT_EQ(s.VarUseSecurity.toDouble(), 1.0);
    EXPECT_EQ(s.VarSecDelay.toDouble(), 10.0);
    EXPECT_EQ(s.Clipping.toString(), u("1"));
    EXPECT_EQ(s.ClipKws.toString(), u("météo, sport"));
    EXPECT_EQ(s.vRingMode.toString(), u("1"));
    EXPECT_EQ(s.vDontShow, QVariant(true));
    EXPECT_EQ(s.Xferme.toDouble(), 1.0);
    EXPECT_EQ(s.OnStartup.toDouble(), 2.0);
    EXPECT_EQ(s.vPlaySleeps, QVariant(false));
    EXPECT_EQ(s.DejaSnoozed, 1);
    EXPECT_EQ(s.TipsOn.toDouble(), 0.0);
    EXPECT_EQ(s.PlayBackMethod.toString(), u("external"));
    EXPECT_EQ(s.MediaPlayer.toString(), u("C:\\Program Files\\VideoLAN\\vlc.exe"));
    EXPECT_EQ(s.ClickSound.toDouble(), 0.0);
    EXPECT_EQ(s.WarnedOfDoCon.toDouble(), 1.0);
    EXPECT_EQ(s.RemAlarmsONOFF.toDouble(), 1.0);

    const SettingsRecord& r = st.record;
    EXPECT_EQ(OleDate::time(r.dailyWakeTime), QTime(6, 20));
    EXPECT_EQ(r.AlarmOn, 1);
    EXPECT_EQ(r.autoSnoozeOn, 1);
    EXPECT_EQ(r.autoSnoozeSeconds, 30);
    EXPECT_EQ(OleDate::time(r.weeklyTimes[1]), QTime(6, 10));
    EXPECT_EQ(OleDate::time(r.weeklyTimes[7]), QTime(12, 10));
    EXPECT_EQ(r.weekdayEnabled[1], 0);
    EXPECT_EQ(r.weekdayEnabled[2], 1);
    EXPECT_EQ(r.AMakeVisible, 1);
    // Leading blanks go from slots 1 to 6 only; the padding at the end stays.
    EXPECT_TRUE(r.soundKind[0].startsWith(u("  Start Internet")));
    EXPECT_TRUE(r.soundKind[1].startsWith(u("Start Internet Radio Station  ")));
    EXPECT_TRUE(r.presetFile[0].startsWith(u("   C:\\")));
    EXPECT_TRUE(r.presetFile[6].startsWith(u("C:\\Program Files")));
    // 200 characters less the three leading blanks. The text is not filled up again until it is
    // saved.
    EXPECT_EQ(r.presetFile[6].size(), 197);
    EXPECT_EQ(r.timeoutDelay[3], 60);
    EXPECT_EQ(r.volume[4], 50000);
    EXPECT_EQ(r.radioAddress[2].trimmed(), u("http://radio.example/stream"));
    EXPECT_EQ(r.singleFile[2], QString(200, QChar(0))); // never assigned
    EXPECT_EQ(r.sleepMinutes, 20);
    EXPECT_EQ(r.sleepFadeOutSeconds, 10);
    EXPECT_EQ(r.externalProgram.trimmed(), u("/usr/bin/mpv"));
    EXPECT_EQ(r.ForceEq, 1);
    EXPECT_EQ(r.LevelStr, 2);
    EXPECT_EQ(r.missedAlarmAnswer, 2);
    // The record holds top (1200) before left (2400), while QPoint takes x first.
    EXPECT_EQ(ui.position, QPoint(2400, 1200)); // left, top

    EXPECT_EQ(st.Adresses,
        QStringList({ u("Le Monde @ http://www.lemonde.fr"), u("The Guardian @ http://www.guardian.co.uk"),
            u("Der Spiegel @ http://www.spiegel.de") }));
    EXPECT_EQ(st.proglist, QStringList({ u("C:\\Windows\\notepad.exe"), u("C:\\Games\\solitaire.exe") }));
    for (size_t d = 1; d <= 7; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(st.weeklyText1[d], QString::number(d * 10));
        EXPECT_EQ(st.weeklyText2[d], u("day ") + QString::number(d));
        EXPECT_EQ(st.weeklyInt1[d], static_cast<int>(d));
        EXPECT_EQ(st.weeklyInt2[d], -static_cast<int>(d));
    }
    ASSERT_EQ(st.ListeJ[1].size(), 4);
    // Catalogue lines are not trimmed at either end.
    EXPECT_EQ(st.ListeJ[1][2], u("  indented line kept as is  "));
    EXPECT_EQ(st.ListeJ[1][3], u("#N Café du Commerce #U http://cafe.example #L fr #C Local"));
    // The entries above are in list 1; list 0 gets nothing.
    EXPECT_TRUE(st.ListeJ[0].isEmpty());

    // Saved again, the record and the lists come out as they came in; only the leading blanks of
    // the slot 1..6 texts have moved to their end.
    const QByteArray original = folder.read(u("sv.ini"));
    SaveChanges();
    const QByteArray record = folder.read(u("sv.ini"));
    ASSERT_EQ(record.size(), 7300);
    EXPECT_EQ(record.left(822), original.left(822));
    EXPECT_EQ(record.mid(822, 200), original.mid(822, 200)); // slot 0 as it was
    // Slot 1 starts at 1022. Its text began three blanks later, at 1025, so the 197 bytes from
    // there come first and three blanks follow.
    EXPECT_EQ(record.mid(1022, 200), original.mid(1025, 197) + "   ");
    // The same for the sound kind of slot 1: two blanks have moved, leaving 78 bytes and 2 blanks.
    EXPECT_EQ(record.mid(2302, 80), original.mid(2304, 78) + "  ");
    EXPECT_EQ(record.mid(2782), original.mid(2782));
    EXPECT_EQ(folder.read(u("weekly.ini")), fixture("weekly.ini"));
    EXPECT_EQ(folder.read(u("selpap.txt")),
        QByteArray("Le Monde @ http://www.lemonde.fr\r\nThe Guardian @ http://www.guardian.co.uk\r\n"
                   "Der Spiegel @ http://www.spiegel.de\r\n"));
    const QByteArray news = folder.read(u("news.ini"));
    // The settings line is followed by an empty line.
    EXPECT_TRUE(news.endsWith("\r\n\r\n"));
    EXPECT_TRUE(news.contains(" #MessageAl = R\xE9veil ! Caf\xE9 #SorteDAlarmeVar = 3 #ChoixFormat = 2 "));
}

TEST(SettingsStore, EveryValueSurvivesASaveAndALoad)
{
    TempProgramFolder folder;
    RecordingUiPort ui;
    // LoaderVar stops without this catalogue, though CreateUser and the save do not need it.
    folder.write(u("data-cat.txt"), fixture("data-cat.txt"));
    CreateUser(quietNewUser());
    AppState& st = AppState::instance();
    LineSettings& s = st.settings;
    // The values differ from the new user's where it matters, for example SnoozeDelay 12 against
    // 5, so a setting that is not saved would come back as its default and fail.
    s.ChoixConnexion = 2;
    s.FirstTimer = 57;
    s.delais = 9;
    s.FAI = u("Dial-up Été");
    s.x = u("kept");
    st.Heures = u("11");
    st.Minutes = u("07");
    s.Browser = u("/usr/bin/firefox");
    s.DoCon = 1;
    // The long dash is not in Latin-1 but has a byte in Windows-1252, so it shows which one-byte
    // encoding the file needs.
    s.MessageAl = u("Time to get up – café!");
    s.SorteDAlarmeVar = 3;
    // Saved under the ChoixFormat key.
    st.formatOption = 2;
    s.AMPMformat = 0;
    s.SleepTout = 4;
    s.Dconn = 60;
    s.Dal = 7;
    s.ISPwithClient = u("/usr/bin/dialer");
    s.Volume = 40000;
    s.MP3player = u("mpv");
    s.SnoozeDelay = 12;
    s.ASYesNo = 1;
    s.ASdelay = 15;
    s.ASmp = 1;
    s.ASmppath = u("/music");
    s.Randomizer = true;
    s.VarUseAn = 0;
    s.VarUseSecurity = 1;
    s.VarSecDelay = 8;
    s.Clipping = u("1");
    s.ClipKws = u("weather, sport");
    s.vRingMode = u("1");
    s.vDontShow = true;
    s.Xferme = 1;
    s.OnStartup = 2;
    s.vPlaySleeps = true;
    s.DejaSnoozed = 1;
    s.TipsOn = 0;
    s.PlayBackMethod = u("external");
    s.MediaPlayer = u("/usr/bin/vlc");
    s.ClickSound = 0;
    s.WarnedOfDoCon = 1;
    s.RemAlarmsONOFF = 1;
    SettingsRecord& r = st.record;
    // Reserved areas are filled too, since they must be carried over and not cleared.
    r.reserved0 = { 1, 2, 3 };
    r.reserved6 = QByteArray(500, 'a');
    r.dailyWakeTime = OleDate::fromTime(QTime(6, 45));
    r.AlarmOn = 0;
    r.autoSnoozeOn = 1;
    r.autoSnoozeSeconds = 25;
    for (size_t d = 1; d <= 7; ++d) {
        r.weeklyTimes[d] = OleDate::fromTime(QTime(static_cast<int>(4 + d), 30));
        // On for the odd days 1, 3, 5 and 7.
        r.weekdayEnabled[d] = d % 2;
        st.weeklyText1[d] = QString::number(d);
        st.weeklyText2[d] = u("t") + QString::number(d);
        st.weeklyInt1[d] = static_cast<int>(d) * 3;
        st.weeklyInt2[d] = -static_cast<int>(d);
    }
    r.AMakeVisible = 1;
    r.reserved762 = QByteArray(20, 'b');
    r.playlistName = u("Weekend");
    for (size_t slot = 0; slot < kSlotCount; ++slot) {
        const QString n = QString::number(slot);
        r.presetFile[slot] = u("/sounds/preset") + n;
        r.soundKind[slot] = u("Play a single MP3 or WAV, WMA, etc");
        r.timeoutDelay[slot] = static_cast<qint16>(10 + slot);
        r.timeoutOn[slot] = 1;
        r.fadeInOn[slot] = 1;
        r.autoUnmuteOn[slot] = 0;
        // From 0 for slot 0 to 6000 for slot 6; the floor of 400 belongs to the Volume key of the
        // settings line and does not apply here.
        r.volume[slot] = static_cast<qint32>(1000 * slot);
        r.singleFile[slot] = u("/music/song") + n + u(".ogg");
        r.playlistFolder[slot] = u("/music/folder") + n;
        r.radioAddress[slot] = u("http://radio.example/") + n;
    }
    r.sleepPlayButtonStarts = 0;
    r.sleepMinutes = 40;
    r.sleepFadeOutSeconds = 25;
    r.sleepStandbyAfter = 1;
    r.externalPlayOn = 1;
    r.externalProgram = u("/usr/bin/audacious");
    r.ForceEq = 1;
    r.ForceStr = 1;
    r.LevelEq = 2;
    r.LevelStr = 1;
    r.missedAlarmAnswer = 2;
    st.Adresses = QStringList({ u("A @ http://a.example"), u("B @ http://b.example") });
    st.proglist = QStringList({ u("/usr/bin/xterm") });
    st.AlSetRem = QStringList({ u("#D 12/24/2026 7:00:00 AM #L Gifts"), u("#D 1/1/2027 #L New year") });
    st.remindersLoaded = true; // as the reminders loader leaves it
    // The save reads the window position from the port, so it is set there and not in the record.
    ui.position = QPoint(300, 450);
    SaveChanges();
    ASSERT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u("\n")).toStdString();

    // A copy by value, because st only refers to the shared state, which is reset and loaded again
    // before the comparison.
    const AppState saved = st;
    const QByteArray savedRecord = folder.read(u("sv.ini"));
    AppState::reset();
    // Cleared so that the position checked at the end can only come from the saved record.
    ui.position = QPoint();
    LoaderVar(quietNewUser());
    const AppState& back = AppState::instance();
    const LineSettings& b = back.settings;
    ASSERT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u("\n")).toStdString();

    EXPECT_EQ(b.ChoixConnexion, saved.settings.ChoixConnexion);
    EXPECT_EQ(b.FirstTimer, saved.settings.FirstTimer);
    EXPECT_EQ(b.delais, saved.settings.delais);
    EXPECT_EQ(b.FAI, saved.settings.FAI);
    EXPECT_EQ(b.x, saved.settings.x);
    EXPECT_EQ(back.Heures, saved.Heures);
    EXPECT_EQ(back.Minutes, saved.Minutes);
    EXPECT_EQ(b.Browser, saved.settings.Browser);
    EXPECT_EQ(b.BrowserDisplayName, u("firefox"));
    EXPECT_EQ(b.DoCon.toDouble(), 1.0);
    EXPECT_EQ(b.MessageAl, saved.settings.MessageAl);
    EXPECT_EQ(b.SorteDAlarmeVar, saved.settings.SorteDAlarmeVar);
    EXPECT_EQ(back.formatOption, 2);
    EXPECT_EQ(b.AMPMformat, saved.settings.AMPMformat);
    EXPECT_EQ(b.SleepTout, saved.settings.SleepTout);
    EXPECT_EQ(b.Dconn, saved.settings.Dconn);
    EXPECT_EQ(b.Dal, saved.settings.Dal);
    EXPECT_EQ(b.ISPwithClient, saved.settings.ISPwithClient);
    EXPECT_EQ(b.Volume, saved.settings.Volume);
    EXPECT_EQ(b.MP3player.toString(), u("mpv"));
    EXPECT_EQ(b.SnoozeDelay, saved.settings.SnoozeDelay);
    EXPECT_EQ(b.ASYesNo.toDouble(), 1.0);
    EXPECT_EQ(b.ASdelay.toDouble(), 15.0);
    EXPECT_EQ(b.ASmp.toDouble(), 1.0);
    EXPECT_EQ(b.ASmppath.toString(), u("/music"));
    EXPECT_EQ(b.Randomizer, QVariant(true));
    EXPECT_EQ(b.VarUseAn.toDouble(), 0.0);
    EXPECT_EQ(b.VarUseSecurity.toDouble(), 1.0);
    EXPECT_EQ(b.VarSecDelay.toDouble(), 8.0);
    EXPECT_EQ(b.Clipping.toString(), u("1"));
    EXPECT_EQ(b.ClipKws.toString(), u("weather, sport"));
    EXPECT_EQ(b.vRingMode.toString(), u("1"));
    EXPECT_EQ(b.vDontShow, QVariant(true));
    EXPECT_EQ(b.Xferme.toDouble(), 1.0);
    EXPECT_EQ(b.OnStartup.toDouble(), 2.0);
    EXPECT_EQ(b.vPlaySleeps, QVariant(true));
    EXPECT_EQ(b.DejaSnoozed, 1);
    EXPECT_EQ(b.TipsOn.toDouble(), 0.0);
    EXPECT_EQ(b.PlayBackMethod.toString(), u("external"));
    EXPECT_EQ(b.MediaPlayer.toString(), u("/usr/bin/vlc"));
    EXPECT_EQ(b.ClickSound.toDouble(), 0.0);
    EXPECT_EQ(b.WarnedOfDoCon.toDouble(), 1.0);
    EXPECT_EQ(b.RemAlarmsONOFF.toDouble(), 1.0);

    const SettingsRecord& rb = back.record;
    EXPECT_EQ(rb.reserved0, saved.record.reserved0);
    EXPECT_EQ(rb.reserved6, saved.record.reserved6);
    EXPECT_EQ(OleDate::time(rb.dailyWakeTime), QTime(6, 45));
    EXPECT_EQ(rb.AlarmOn, 0);
    EXPECT_EQ(rb.autoSnoozeOn, 1);
    EXPECT_EQ(rb.autoSnoozeSeconds, 25);
    EXPECT_EQ(rb.weeklyTimes, saved.record.weeklyTimes);
    EXPECT_EQ(rb.weekdayEnabled, saved.record.weekdayEnabled);
    EXPECT_EQ(rb.AMakeVisible, 1);
    EXPECT_EQ(rb.reserved762, saved.record.reserved762);
    // Record texts come back filled with blanks to their fixed width, so they are trimmed before
    // they are compared with the saved ones.
    EXPECT_EQ(rb.playlistName.trimmed(), u("Weekend"));
    for (size_t slot = 0; slot < kSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(rb.presetFile[slot].trimmed(), saved.record.presetFile[slot]);
        EXPECT_EQ(rb.soundKind[slot].trimmed(), saved.record.soundKind[slot]);
        EXPECT_EQ(rb.timeoutDelay[slot], saved.record.timeoutDelay[slot]);
        EXPECT_EQ(rb.timeoutOn[slot], 1);
        EXPECT_EQ(rb.fadeInOn[slot], 1);
        EXPECT_EQ(rb.autoUnmuteOn[slot], 0);
        EXPECT_EQ(rb.volume[slot], saved.record.volume[slot]);
        EXPECT_EQ(rb.singleFile[slot].trimmed(), saved.record.singleFile[slot]);
        EXPECT_EQ(rb.playlistFolder[slot].trimmed(), saved.record.playlistFolder[slot]);
        EXPECT_EQ(rb.radioAddress[slot].trimmed(), saved.record.radioAddress[slot]);
    }
    EXPECT_EQ(rb.sleepPlayButtonStarts, 0);
    EXPECT_EQ(rb.sleepMinutes, 40);
    // Not set above: the new user's 30 went through the file.
    EXPECT_EQ(rb.sleepReserved, 30);
    EXPECT_EQ(rb.sleepFadeOutSeconds, 25);
    EXPECT_EQ(rb.sleepStandbyAfter, 1);
    EXPECT_EQ(rb.externalPlayOn, 1);
    EXPECT_EQ(rb.externalProgram.trimmed(), u("/usr/bin/audacious"));
    EXPECT_EQ(rb.ForceEq, 1);
    EXPECT_EQ(rb.ForceStr, 1);
    EXPECT_EQ(rb.LevelEq, 2);
    EXPECT_EQ(rb.LevelStr, 1);
    // Top is the y of QPoint(300, 450) and left its x.
    EXPECT_EQ(rb.windowTop, 450);
    EXPECT_EQ(rb.windowLeft, 300);
    EXPECT_EQ(ui.position, QPoint(300, 450));
    EXPECT_EQ(rb.missedAlarmAnswer, 2);

    EXPECT_EQ(back.Adresses, saved.Adresses);
    EXPECT_EQ(back.proglist, saved.proglist);
    EXPECT_EQ(back.weeklyText1, saved.weeklyText1);
    EXPECT_EQ(back.weeklyText2, saved.weeklyText2);
    EXPECT_EQ(back.weeklyInt1, saved.weeklyInt1);
    EXPECT_EQ(back.weeklyInt2, saved.weeklyInt2);
    EXPECT_EQ(folder.read(u("reminders.txt")),
        QByteArray("#D 12/24/2026 7:00:00 AM #L Gifts\r\n#D 1/1/2027 #L New year\r\n"));

    // A second save of what was loaded writes the same files; the reminders, which this load
    // does not read, stay as they are.
    const std::map<QString, QByteArray> first = snapshot(folder);
    SaveChanges();
    // The padded texts are written to the same bytes as the short ones were, so repeated saves do
    // not change the record.
    EXPECT_EQ(folder.read(u("sv.ini")), savedRecord);
    EXPECT_EQ(snapshot(folder), first);
}

TEST(SettingsStore, LoadRulesThroughTheFile)
{
    struct Case {
        const char* items;
        // Each case brings its own check, because the cases look at different members.
        std::function<void(const AppState&)> check;
    };
    const Case cases[] = {
        { " #Heures = 13 #minutes = 5",
            [](const AppState& st) {
                EXPECT_EQ(st.Heures, u("7"));
                EXPECT_EQ(st.Minutes, u("05"));
            } },
        { " #Heures = 9 #minutes = 75", [](const AppState& st) { EXPECT_EQ(st.Minutes, u("00")); } },
        { " #Volume = 100", [](const AppState& st) { EXPECT_EQ(st.settings.Volume, 400); } },
        { " #vPlaySleeps = 1",
            [](const AppState& st) { EXPECT_EQ(st.settings.vPlaySleeps, QVariant(true)); } },
        { " #vPlaySleeps = -1",
            [](const AppState& st) { EXPECT_EQ(st.settings.vPlaySleeps, QVariant(true)); } },
        { " #vPlaySleeps = True",
            [](const AppState& st) { EXPECT_EQ(st.settings.vPlaySleeps, QVariant(true)); } },
        { " #vPlaySleeps = 0",
            [](const AppState& st) { EXPECT_EQ(st.settings.vPlaySleeps, QVariant(false)); } },
        { " #vDontShow = True",
            [](const AppState& st) { EXPECT_EQ(st.settings.vDontShow, QVariant(true)); } },
        { " #MessageAl = Up #now #Volume = 500",
            [](const AppState& st) {
                EXPECT_EQ(st.settings.MessageAl, u("Up"));
                EXPECT_EQ(st.settings.Volume, 500);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        // Folder and port are new in each pass, so no file or message from an earlier case can
        // affect this one.
        TempProgramFolder folder;
        RecordingUiPort ui;
        // An empty catalogue is enough; only a missing one stops the load.
        folder.write(u("data-cat.txt"), QByteArray());
        // No sv.ini is written here: a missing record alone gives no message and does not stop the
        // line from loading.
        folder.write(u("news.ini"), QByteArray(c.items) + "\r\n\r\n");
        LoaderVar(quietNewUser());
        EXPECT_TRUE(ui.messages.isEmpty());
        c.check(AppState::instance());
    }
}

TEST(SettingsStore, AnEmptySettingsFileIsRepairedWithoutTouchingTheOtherFiles)
{
    // Nothing at all, only a line end, and bytes without a key. The last needs its length given,
    // because it begins with a zero byte that would otherwise end the text.
    for (const QByteArray& broken :
        { QByteArray(), QByteArray("\r\n"), QByteArray("\x00\x01garbage\xff\r\n", 13) }) {
        // Shown in hex because the bytes cannot be printed.
        SCOPED_TRACE(broken.toHex().toStdString());
        TempProgramFolder folder;
        RecordingUiPort ui;
        installFixtures(folder);
        folder.write(u("news.ini"), broken);
        folder.write(u("reminders.txt"), "#D 12/24/2026 #L Gifts\r\n");
        const std::map<QString, QByteArray> before = snapshot(folder);

        LoaderVar(quietNewUser());
        AppState& st = AppState::instance();
        // The next check reads the first message, so the test stops here if there is none.
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_TRUE(
            ui.messages[0].startsWith(u("There was a problem last time you closed Solvane and, because of "
                                        "that, some of your settings had to be resetted.")));
        EXPECT_FALSE(st.Loadage);
        // The defaults are stored and loaded.
        EXPECT_EQ(st.settings.FirstTimer, 1);
        EXPECT_EQ(st.settings.SnoozeDelay, 5);
        EXPECT_EQ(st.settings.Volume, 32768);
        EXPECT_EQ(st.settings.Browser, u("DEFAULT"));
        EXPECT_EQ(st.settings.PlayBackMethod.toString(), u("built-in"));
        const QByteArray news = folder.read(u("news.ini"));
        // The repaired file holds the full default line, beginning with the first key.
        EXPECT_TRUE(news.startsWith(" #ChoixConnexion = 1 #FirstTimer = 1 #delais = 5 #FAI = "))
            << news.left(80).toStdString();
        EXPECT_TRUE(news.endsWith("\r\n\r\n"));
        // The record was whole: the wake-up times and sounds stay the user's.
        EXPECT_EQ(OleDate::time(st.record.dailyWakeTime), QTime(6, 20));
        const QByteArray record = folder.read(u("sv.ini"));
        // The bytes from 822 to 2781 are left out of the comparison: they hold the preset files
        // and sound kinds, whose leading blanks the load moves to the end.
        EXPECT_EQ(record.left(822), before.at(u("sv.ini")).left(822));
        EXPECT_EQ(record.mid(2782), before.at(u("sv.ini")).mid(2782));
        // The lists were not loaded yet when the repair saved: they are left as they were, then loaded.
        for (const char* name : { "selpap.txt", "selprog.txt", "weekly.ini", "reminders.txt" })
            EXPECT_EQ(folder.read(QString::fromLatin1(name)), before.at(QString::fromLatin1(name))) << name;
        EXPECT_EQ(st.Adresses.size(), 3);
        EXPECT_EQ(st.weeklyText2[3], u("day 3"));
    }
}

TEST(SettingsStore, RepairWithoutAWholeRecordStoresTheNewUserRecord)
{
    TempProgramFolder folder;
    RecordingUiPort ui;
    folder.write(u("data-cat.txt"), QByteArray());
    folder.write(u("news.ini"), QByteArray());
    // 600 bytes hold the daily time 6:20 at 506, yet 7:00 is expected below: with a broken
    // settings line, a cut record is replaced whole instead of being used in part.
    folder.write(u("sv.ini"), handMadeRecord().left(600));
    LoaderVar(quietNewUser());
    const AppState& st = AppState::instance();
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(OleDate::time(st.record.dailyWakeTime), QTime(7, 0));
    EXPECT_EQ(st.record.volume[1], 64980);
    // The short file is replaced by a full record.
    EXPECT_EQ(folder.read(u("sv.ini")).size(), 7300);
}

TEST(SettingsStore, AShortRecordLoadsWhatItHoldsAndDefaultsBeyond)
{
    TempProgramFolder folder;
    RecordingUiPort ui;
    installFixtures(folder);
    // Slot 4 of the preset files ends at 1822 and is the last whole one. Slot 5 would reach 2022
    // and the sound kinds start at 2222, so these keep the defaults.
    folder.write(u("sv.ini"), handMadeRecord().left(2000));
    ui.position = QPoint(4000, 3000); // centred by start-up
    LoaderVar(quietNewUser());
    // The position is stored at 7286, beyond the end of this file, so the window is not moved.
    EXPECT_EQ(ui.position, QPoint(4000, 3000));
    const AppState& st = AppState::instance();
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(OleDate::time(st.record.dailyWakeTime), QTime(6, 20)); // within the file
    EXPECT_EQ(st.record.presetFile[1].left(3), u("C:\\")); // within (leading blanks gone)
    EXPECT_EQ(st.record.presetFile[6].trimmed(), st.record.presetFile[6]); // beyond: the new user's
    EXPECT_TRUE(st.record.presetFile[6].isNull());
    // Without padding, which shows that it is the default and not a text decoded from the file.
    EXPECT_EQ(st.record.soundKind[1], u("Preset"));
    EXPECT_EQ(st.record.volume[1], 64980);
    EXPECT_EQ(st.record.sleepMinutes, 30);
}

TEST(SettingsStore, NothingIsWrittenWhileLoadingOrBeforeTheSettingsAreLoaded)
{
    TempProgramFolder folder;
    installFixtures(folder);
    folder.write(u("reminders.txt"), "#D 12/24/2026 #L Gifts\r\n");
    // Taken after the last file is in place; each block below compares with it.
    const std::map<QString, QByteArray> before = snapshot(folder);

    {
        // An early error ends the program through the quit sequence, which saves: nothing is loaded yet.
        RecordingUiPort ui;
        SaveChanges();
        EXPECT_EQ(snapshot(folder), before);
    }
    {
        // Saves asked for while the load lets events run are dropped.
        SavingUiPort ui;
        LoaderVar(quietNewUser());
        // Shows that the load let events run, so a save really was asked for while Loadage was on.
        EXPECT_GT(ui.runs, 0);
        EXPECT_EQ(snapshot(folder), before);
        EXPECT_FALSE(AppState::instance().Loadage);
    }
    {
        RecordingUiPort ui;
        // The load in the block above has finished, so it is only this flag that holds the save
        // back.
        AppState::instance().Loadage = true;
        SaveChanges();
        EXPECT_EQ(snapshot(folder), before);
        // Switched off before SaveBlocked goes on, so that each flag is shown to stop a save
        // alone.
        AppState::instance().Loadage = false;
        AppState::instance().SaveBlocked = true;
        SaveChanges();
        EXPECT_EQ(snapshot(folder), before);
    }
}

TEST(SettingsStore, AMissingSuppliedCatalogueStopsTheLoadAndBlocksSaving)
{
    TempProgramFolder folder;
    RecordingUiPort ui;
    installFixtures(folder);
    QFile::remove(folder.file(u("data-cat.txt")));
    const std::map<QString, QByteArray> before = snapshot(folder);
    LoaderVar(quietNewUser());
    SaveChanges();
    // The flag stays on after the stopped load, and with it set the SaveChanges above writes
    // nothing. Half-loaded settings therefore cannot replace the files.
    EXPECT_TRUE(AppState::instance().Loadage);
    EXPECT_EQ(snapshot(folder), before);
}

TEST(SettingsStore, ListFilesKeepTheirRules)
{
    TempProgramFolder folder;
    RecordingUiPort ui;
    installFixtures(folder);
    LoaderVar(quietNewUser());
    AppState& st = AppState::instance();

    // Removing every newspaper leaves the file as it was.
    st.Adresses.clear();
    st.proglist.clear();
    SaveChanges();
    EXPECT_EQ(folder.read(u("selpap.txt")), fixture("selpap.txt"));
    // The program list follows the same rule: an empty list is not written.
    EXPECT_EQ(folder.read(u("selprog.txt")), fixture("selprog.txt"));

    // Entries that do not sort after "!" are not written.
    st.Adresses = QStringList({ QString(), u(" Blank @ x"), u("!Bang @ y"), u("A @ z"), u("\tTab") });
    // A blank (0x20) and a tab (0x09) come before "!" (0x21), and an empty text comes before
    // everything, so three of the five entries drop out. "!Bang" is longer than "!" and sorts
    // after it.
    SaveChanges();
    EXPECT_EQ(folder.read(u("selpap.txt")), QByteArray("!Bang @ y\r\nA @ z\r\n"));

    // Loaded reminders are written whole, even when none are left.
    st.remindersLoaded = true;
    st.AlSetRem.clear();
    SaveChanges();
    // Unlike the two lists above, an empty reminder list empties its file, which is why
    // remindersLoaded has to be set first.
    EXPECT_EQ(folder.read(u("reminders.txt")), QByteArray());
}

TEST(SettingsStore, AFreshWeeklyFile)
{
    TempProgramFolder folder;
    RecordingUiPort ui;
    installFixtures(folder);
    QFile::remove(folder.file(u("weekly.ini")));
    LoaderVar(quietNewUser());
    AppState& st = AppState::instance();
    // The load itself creates the missing file, with a single line end.
    EXPECT_EQ(folder.read(u("weekly.ini")), QByteArray("\r\n"));
    // Day 1 starts with "1" in its first text, while the other days have "0" in both.
    EXPECT_EQ(st.weeklyText1[1], u("1"));
    EXPECT_EQ(st.weeklyText2[1], u("0"));
    EXPECT_EQ(st.weeklyInt1[1], 0);
    EXPECT_EQ(st.weeklyInt2[1], 0);
    for (size_t d = 2; d <= 7; ++d) {
        EXPECT_EQ(st.weeklyText1[d], u("0"));
        EXPECT_EQ(st.weeklyText2[d], u("0"));
    }
    SaveChanges();
    // Six lines for each day: two texts, two integers with a blank on either side, and two empty
    // lines.
    QByteArray expected = "1\r\n0\r\n 0 \r\n 0 \r\n\r\n\r\n";
    for (int d = 2; d <= 7; ++d)
        expected += "0\r\n0\r\n 0 \r\n 0 \r\n\r\n\r\n";
    EXPECT_EQ(folder.read(u("weekly.ini")), expected);
    EXPECT_TRUE(ui.messages.isEmpty());

    // A zero-byte file shows the reset notice and keeps what the state holds.
    folder.write(u("weekly.ini"), QByteArray());
    // Without the reset, the texts loaded above would still be in the state and the check for an
    // empty one would fail.
    AppState::reset();
    LoaderVar(quietNewUser());
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(AppState::instance().weeklyText1[1].isEmpty());
    // The load does not write to the file, unlike the missing one above.
    EXPECT_EQ(folder.read(u("weekly.ini")), QByteArray());
}

TEST(SettingsStore, SaveTakesTheHiddenOptionsAndTheWindowPosition)
{
    TempProgramFolder folder;
    RecordingUiPort ui;
    CreateUser(quietNewUser());
    AppState& st = AppState::instance();
    st.settings.ChoixConnexion = 2;
    // -1 means that no option is chosen, and the two options treat it differently: the connection
    // keeps the 2 from the settings, while the format is written as an empty item.
    st.connectionOption = -1;
    st.formatOption = -1;
    ui.position = QPoint(150, 75);
    SaveChanges();
    QByteArray news = folder.read(u("news.ini"));
    EXPECT_TRUE(news.startsWith(" #ChoixConnexion = 2 "));
    EXPECT_TRUE(news.contains(" #ChoixFormat =  #AMPMformat"));
    // SaveChanges also puts the position into the record in memory: x into left, y into top.
    EXPECT_EQ(st.record.windowLeft, 150);
    EXPECT_EQ(st.record.windowTop, 75);

    // 0 is a real choice, so it replaces the 2 that -1 left alone.
    st.connectionOption = 0;
    st.formatOption = 0;
    SaveChanges();
    news = folder.read(u("news.ini"));
    EXPECT_TRUE(news.startsWith(" #ChoixConnexion = 0 "));
    EXPECT_TRUE(news.contains(" #ChoixFormat = 0 #AMPMformat"));
}

TEST(SettingsStore, ARefusedWriteShowsItsMessageOnceAndStops)
{
    TempProgramFolder folder;
    RecordingUiPort ui;
    // A folder the save is not allowed to write to.
    SmallFileSystem disk(folder.path(), 1024 * 1024);
    // Skipped where the folder cannot be made read-only, because the save would then succeed and
    // the test would prove nothing.
    if (!disk.canMakeReadOnly())
        GTEST_SKIP() << "NOT RUN: no way to make the folder read-only: " << disk.why();
    CreateUser(quietNewUser());
    ASSERT_TRUE(disk.makeReadOnly());
    // Two failing saves in a row; only the first may be told.
    SaveChanges();
    SaveChanges();
    EXPECT_TRUE(ui.messages.isEmpty()) << "no box may hold up the scheduler";
    // The message goes to the scrolling text, which does not wait for an answer.
    ASSERT_EQ(ui.scroller.size(), 1) << ui.scroller.join(u("\n")).toStdString();
    EXPECT_EQ(ui.scroller[0],
        u("alert: Solvane cannot save its settings because it is not allowed to write to the hard disk. Are "
          "you sure you have all the rights and privileges to use that computer under that account? If the "
          "problem persist, try running Solvane when logged in as the owner of the folder ")
            + folder.path());
    // A failed save must not close the program, neither through unloading nor at once.
    EXPECT_EQ(ui.unloadAllCalls, 0);
    EXPECT_TRUE(ui.endAtOnceCodes.isEmpty());
    EXPECT_FALSE(folder.exists(u("sv.ini")));

    // Once a save works again, the next failure is told again.
    ASSERT_TRUE(disk.makeWritable());
    SaveChanges();
    EXPECT_TRUE(folder.exists(u("sv.ini")));
    ASSERT_TRUE(disk.makeReadOnly());
    // A save has succeeded since the last failure, so this one is told again, and the count goes
    // from 1 to 2.
    SaveChanges();
    EXPECT_EQ(ui.scroller.size(), 2);
}

TEST(SettingsStore, NewUserDefaults)
{
    TempProgramFolder folder;
    // A detection that finds a dial-up connection: it changes the state it is given and returns a
    // name, which CreateUser stores in FAI.
    struct FindsModem final : QuietNewUserDetection {
        QString DetectIP(AppState& st) override
        {
            st.settings.ChoixConnexion = 0;
            return u("Modem");
        }
    } detect;
    EXPECT_TRUE(CreateUser(detect));
    const AppState& st = AppState::instance();
    const LineSettings& s = st.settings;
    // The 0 set by the detection outlasts the default of 1.
    EXPECT_EQ(s.ChoixConnexion, 0);
    EXPECT_EQ(s.FAI, u("Modem"));
    EXPECT_EQ(s.Browser, u("DEFAULT"));
    EXPECT_EQ(s.AMPMformat, 1);
    EXPECT_EQ(st.formatOption, 1);
    EXPECT_EQ(st.sorteDalarmeOption, 0);
    EXPECT_EQ(s.FirstTimer, 1);
    EXPECT_EQ(s.delais, 5);
    EXPECT_EQ(s.Dconn, 40);
    EXPECT_EQ(s.Dal, 5);
    EXPECT_EQ(s.SnoozeDelay, 5);
    EXPECT_EQ(s.Volume, 32768);
    EXPECT_EQ(s.Xferme, QVariant(false));
    EXPECT_EQ(s.TipsOn.toInt(), 1);
    EXPECT_EQ(s.ClickSound.toInt(), 1);
    EXPECT_EQ(s.VarSecDelay.toInt(), 5);
    EXPECT_EQ(st.record.AlarmOn, 1);
    EXPECT_EQ(OleDate::time(st.record.dailyWakeTime), QTime(7, 0));
    // Default sound paths start with the program folder, joined by a slash and not padded.
    EXPECT_EQ(st.record.presetFile[2], folder.path() + u("/SND-Smooth - Airport.mp3"));
    // CreateUser marks the settings as loaded, which lets a later SaveChanges write without a
    // LoaderVar before it.
    EXPECT_TRUE(st.settingsLoaded);

    // With no dial-up connection found, the connection stays permanent.
    AppState::reset();
    CreateUser(quietNewUser());
    EXPECT_EQ(AppState::instance().settings.ChoixConnexion, 1);
    EXPECT_TRUE(AppState::instance().settings.FAI.isEmpty());
}

TEST(SettingsStore, CheckFile)
{
    TempProgramFolder folder;
    folder.write(u("present.txt"), "x");
    EXPECT_TRUE(CheckFile(folder.file(u("present.txt"))));
    EXPECT_FALSE(CheckFile(folder.file(u("absent.txt"))));
    // A folder exists but is not a file, so the answer is false.
    EXPECT_FALSE(CheckFile(folder.path()));
    EXPECT_FALSE(CheckFile(QString()));
    // A zero character in front makes the name invalid, even though the rest names a file that
    // exists.
    EXPECT_FALSE(CheckFile(QString(QChar(0)) + folder.file(u("present.txt"))));
}

TEST(SettingsStore, OversizedFilesAreReadOnlyUpToTheirLimit)
{
    TempProgramFolder folder;
    RecordingUiPort ui;
    installFixtures(folder);
    // A good settings line followed by megabytes of junk, a list file of junk without line ends,
    // and a record far longer than one record.
    folder.write(u("news.ini"), fixture("news.ini") + QByteArray(6 * 1024 * 1024, 'j'));
    // Six megabytes without a line end, so the reader cannot find the end of even one entry.
    const QByteArray junk(6 * 1024 * 1024, 'a');
    folder.write(u("selpap.txt"), junk);
    folder.write(u("sv.ini"), handMadeRecord() + QByteArray(1024 * 1024, 'x'));
    LoaderVar(quietNewUser());
    const AppState& st = AppState::instance();
    EXPECT_TRUE(ui.messages.isEmpty());
    // The value comes from the good line at the start; the junk after it does no harm.
    EXPECT_EQ(st.settings.FirstTimer, 12);
    EXPECT_EQ(st.record.missedAlarmAnswer, 2);
    EXPECT_TRUE(st.Adresses.isEmpty());
    SaveChanges();
    EXPECT_EQ(folder.read(u("selpap.txt")), junk); // the empty list leaves it alone
    // The save writes one record only, so the extra megabyte is gone.
    EXPECT_EQ(folder.read(u("sv.ini")).size(), 7300);

    // A settings file that is one endless line holds no settings line: it is repaired.
    AppState::reset();
    // Full of "#" but without a key, so it counts as broken, just like an empty file.
    folder.write(u("news.ini"), QByteArray(6 * 1024 * 1024, '#'));
    LoaderVar(quietNewUser());
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(folder.read(u("news.ini")).startsWith(" #ChoixConnexion = "));
}

TEST(SettingsStore, ASaveAskedForDuringASaveRunsAfterIt)
{
    TempProgramFolder folder;
    // Events let through during the save change a setting and ask for a save, once.
    class ChangingUiPort final : public QuietTestUiPort {
    public:
        ChangingUiPort() { UiPort::install(this); }
        ~ChangingUiPort() override { UiPort::install(nullptr); }
        void processEvents() override
        {
            // The save asked for below may let events run again, so the flag is set before that
            // call; otherwise the two could call each other without end.
            if (changed)
                return;
            changed = true;
            // The new user has 5 here, so a 17 in the file can only come from a save made after
            // this change.
            AppState::instance().settings.SnoozeDelay = 17;
            SaveChanges();
        }
        bool changed = false;
    } ui;
    CreateUser(quietNewUser());
    SaveChanges();
    // The outer save may have built its line before the change, so the request made in the middle
    // of it must not be lost.
    EXPECT_TRUE(folder.read(u("news.ini")).contains(" #SnoozeDelay = 17 "));
}
