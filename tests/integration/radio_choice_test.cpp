// A station chosen in the "Radio Selector" of the preferences rings as the wake-up alarm: the
// station list points at a stream served on 127.0.0.1, the user double-clicks it and presses
// OK twice, and when the wake-up minute comes the alarm engine plays the stream, heard on the
// private sound server's monitor.
#include "sound_monitor.h"

#include <gtest/gtest.h>

#include "alarm/alarm_engine.h"
#include "alarm/wake_time.h"
#include "core/app_state.h"
#include "core/ole_date.h"
#include "core/settings_store.h"
#include "platform/media_player.h"
#include "prefs/preferences.h"
#include "prefs/prefs_dialog.h"
#include "prefs/quiet_prefs_program.h"
#include "prefs/radio_window.h"
#include "prefs/sound_panel.h"
#include "prefs/standard_prefs_host.h"
#include "shell/alarm_clock.h"
#include "sound/file_player.h"
#include "sound/radio_stations.h"
#include "sound/sound_output.h"
#include "sound/sound_slots.h"
#include "support/fake_clock.h"
#include "support/fake_sound_services.h"
#include "support/local_web_server.h"
#include "support/quiet_alarm_host.h"
#include "support/quiet_new_user.h"
#include "support/recording_sound_host.h"
#include "support/temp_program_folder.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using sound_test::Monitor;
using sound_test::PrivateSink;

// Plays a locally served station through the preferences, the settings file, the alarm engine and
// a media player into a null sink, and measures what is heard there. The fixture ties player and
// monitor to the same sink and sets the clock shortly before the wake-up time. The tests first
// save and load a user, then work the preferences window with simulated input. No event loop runs
// by itself, so the test calls the engine's timer handlers and flushes deferred deletions itself.
// The second test stays within the selector and checks the length limit of an address.
constexpr double kQuiet = 30;

bool run(const QString& program, const QStringList& args, QString* why)
{
    QProcess p;
    p.start(program, args);
    // A program that could not be started also fails waitForFinished; its error text is then empty
    // and the message holds little more than the program's name.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *why = program + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    return true;
}

// A few seconds of tone as a bare MP3, looped into the endless stream.
QByteArray toneMp3(const QString& dir, QString* why)
{
    // Sox makes four seconds of a 660 Hz stereo tone, and lame packs it at a constant 128 kbit/s,
    // about 64 KB. The -t option leaves out the info header frame, so the end of the data can be
    // followed by its beginning again. An empty array means failure.
    const QString wav = dir + QStringLiteral("/tone.wav");
    const QString mp3 = dir + QStringLiteral("/tone.mp3");
    if (!run(QStringLiteral("sox"),
            { QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"), QStringLiteral("-c"),
                QStringLiteral("2"), wav, QStringLiteral("synth"), QStringLiteral("4"),
                QStringLiteral("sine"), QStringLiteral("660"), QStringLiteral("vol"), QStringLiteral("0.4") },
            why)
        || !run(QStringLiteral("lame"),
            { QStringLiteral("--quiet"), QStringLiteral("-t"), QStringLiteral("-b"), QStringLiteral("128"),
                QStringLiteral("--cbr"), wav, mp3 },
            why))
        return {};
    QFile f(mp3);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class RadioChoiceTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test body but not TearDown, so members made late in this
    // method can still be null there.
    void SetUp() override
    {
        QString why;
        if (!sound_test::privateSoundServer(&why))
            FAIL() << why.toStdString();
        prepareMediaBackend();
        sink = std::make_unique<PrivateSink>(QStringLiteral("solvane_radio_choice"));
        ASSERT_TRUE(sink->loaded()) << "could not add a null sink to the private sound server";
        // The mixer the volume goes to is this sink's too.
        ASSERT_TRUE(sink->routeAlsaDefault()) << "no ALSA settings of the test's own";
        player = std::make_unique<QtMediaPlayer>();
        // Without an explicit device the player could use another output, which the monitor on
        // this sink would not hear.
        ASSERT_TRUE(player->setOutputDevice(sink->name().toUtf8()))
            << "the player does not list the test sink";
        monitor = std::make_unique<Monitor>(sink->name());
        ASSERT_TRUE(monitor->started()) << "parec did not start";
        // Hands over a plain pointer; the fixture stays the owner and must withdraw it before the
        // player is destroyed.
        installSoundPlayer(player.get());
    }
    // Takes things down from the user's side inwards: the windows, their pending deletions, the
    // engine, and then the player it sounds through. The global player pointer is cleared last,
    // while the object it points to still exists.
    void TearDown() override
    {
        prefs.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        engine.reset();
        if (player)
            player->close();
        installSoundPlayer(nullptr);
    }

    // Ten seconds before the 7:00 wake-up time, so a few one-second steps reach it.
    FakeClock clock { QDateTime(QDate(2026, 3, 10), QTime(6, 59, 50), QTimeZone("Europe/Berlin")) };
    TempProgramFolder folder;
    SoundUiPort ui;
    // Members are destroyed in reverse order, so monitor and player go before the sink they use,
    // and the engine before the sound and hosts it was given. Keep this order when adding members.
    std::unique_ptr<PrivateSink> sink;
    std::unique_ptr<QtMediaPlayer> player;
    std::unique_ptr<Monitor> monitor;
    RecordingSoundHost soundHost; // the player's errors stop the sound as the engine does
    SystemAlarmSound sound;
    QuietAlarmHost alarmHost;
    QuietReminderSchedule noReminders;
    std::unique_ptr<AlarmEngine> engine;
    QuietPrefsProgram program;
    QuietStandby night;
    QuietPageOpener pages;
    StandardPrefsHost host { program, night.standby, pages };
    std::unique_ptr<Preferences> prefs;
};

TEST_F(RadioChoiceTest, TheStationChosenInTheSelectorRingsAtTheWakeUpTime)
{
    QTemporaryDir tmp;
    QString why;
    const QByteArray mp3 = toneMp3(tmp.path(), &why);
    ASSERT_FALSE(mp3.isEmpty()) << why.toStdString();
    // An endless MP3 station on 127.0.0.1.
    LocalWebServer station;
    ASSERT_TRUE(station.listening());
    station.station(QStringLiteral("wake.mp3"), { mp3, "Solvane Wake FM" });
    const QString address = station.url(QStringLiteral("wake.mp3"));

    // A program folder as a start leaves it, with a station list that offers the local one.
    folder.installSupplied();
    // Two stations, with the local one second: a choice that fell back to the first row would give
    // the wrong address and fail below.
    folder.write(RadioList::kFileName,
        "#Whttp://127.0.0.1:9/elsewhere.mp3#TElsewhere#COff the air\r\n#W" + address.toLatin1()
            + "#TWake FM#CLocal\r\n");
    ASSERT_TRUE(CreateUser(quietNewUser()));
    SaveChanges();
    // The fields below are set after this load, because loading fills the record from the file and
    // would replace them.
    LoaderVar(quietNewUser());
    AppState& st = AppState::instance();
    // A fallback to this sound could be heard as well, so the checks at the end also look at the
    // address, the station's requests and the scroller.
    st.DefaultSoundPath = folder.file(QStringLiteral("SND-Extreme - tada.mp3"));
    st.settings.FirstTimer = 10;
    st.record.AlarmOn = 1;
    st.settings.vRingMode = 0;
    // The stored date is two months before the clock's 10 March; the alarm is still expected that
    // day, so the time of day is what counts.
    st.record.dailyWakeTime = OleDate::fromDateTime(QDate(2026, 1, 10), QTime(7, 0));
    SaveChanges();
    engine = std::make_unique<AlarmEngine>(sound, alarmHost, noReminders);
    AlarmEngine::resetSchedulerForStart();
    DisplayWUPTime();
    // A first tick at 6:59:50 has the scheduler running on the old sound before the preferences
    // change it.
    engine->Timer1_Timer();

    // The user opens the preferences, picks the radio row, opens the selector, double-clicks
    // the station and presses OK, then OK of the preferences.
    prefs = std::make_unique<Preferences>(host, nullptr);
    prefs->MontrerSetup();
    PrefsDialog* d = prefs->dialog();
    ASSERT_NE(d, nullptr);
    d->Onglet_Click(PrefsDialog::WakeUpTab);
    SoundPanel* panel = d->soundPanel();
    // Looks the row up by kind, so the test does not depend on the order of the list; -1 stays if
    // there is none.
    int radioRow = -1;
    for (int i = 0; i < int(panel->rows().size()); ++i)
        if (panel->rows()[i].kind == SoundKind::Radio)
            radioRow = i;
    ASSERT_GE(radioRow, 0);
    QListWidget* kinds = panel->presets();
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // list widget.
    QTest::mouseClick(
        kinds->viewport(), Qt::LeftButton, {}, kinds->visualItemRect(kinds->item(radioRow)).center());
    ASSERT_EQ(panel->selectButton()->text(), QStringLiteral("Select Radio"));
    panel->selectButton()->click();
    RadioWindow* selector = panel->radioWindow();
    ASSERT_NE(selector, nullptr);
    ASSERT_EQ(selector->stations()->count(), 2);
    QListWidget* list = selector->stations();
    const QPoint wake = list->visualItemRect(list->item(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, wake);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, wake);
    ASSERT_EQ(selector->radioUrl()->text(), address);
    selector->okButton()->click();
    // The selector's OK puts the choice in the slot; this second OK has to write it to the file,
    // which the reload below checks.
    d->okButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(station.requests.isEmpty()) << "choosing plays nothing";

    // What was saved is what the next start reads.
    st.record = SettingsRecord();
    LoaderVar(quietNewUser());
    ASSERT_EQ(slotKind(1), SoundKind::Radio);
    ASSERT_EQ(slotRadioAddress(1), address);

    // The wake-up minute comes: the scheduler fires slot 1 and the stream plays.
    for (int i = 0; i < 15 && st.AlarmState == 0; ++i) {
        clock.advance(1);
        engine->Timer1_Timer();
        engine->TimerAlarme_Timer();
    }
    ASSERT_EQ(st.AlarmState, 1) << "the alarm did not fire at 7:00";
    EXPECT_EQ(st.CurrentSlot, 1);
    EXPECT_EQ(soundPlayer().url(), address);
    EXPECT_TRUE(ui.scroller.contains(QStringLiteral("music: Playing Radio (allow buffer time)")));
    // This wait runs in real time, since the stream has to connect and buffer while the fake clock
    // stands still.
    EXPECT_GE(monitor->waitForSound(20000), 0) << "the station was not heard";
    // Ten times the level that counts as quiet, so faint noise cannot pass for the tone.
    EXPECT_GT(monitor->rmsOver(500), 300);
    EXPECT_EQ(station.requests, QStringList { QStringLiteral("wake.mp3") });
    EXPECT_TRUE(ui.scroller.filter(QStringLiteral("corrupt or unavailable")).isEmpty())
        << "the station itself rang, not the default sound";

    engine->StopperAlarme();
    EXPECT_TRUE(monitor->fallsQuiet(3000, kQuiet, 500)) << "still heard after the stop";
}

// An address longer than the settings keep is refused where it is typed: the window itself
// says so (a note under the address, a box of its own on OK), and nothing is stored.
TEST_F(RadioChoiceTest, AnAddressTooLongToKeepIsRefusedInTheSelector)
{
    folder.installSupplied();
    ASSERT_TRUE(CreateUser(quietNewUser()));
    SaveChanges();
    LoaderVar(quietNewUser());
    AppState& st = AppState::instance();
    // Starts slot 1 as a preset without an address, so the later checks can tell a refused address
    // from a stored one.
    st.record.soundKind[1] = SoundKind::Preset;
    st.record.radioAddress[1].clear();
    prefs = std::make_unique<Preferences>(host, nullptr);
    prefs->MontrerSetup();
    PrefsDialog* d = prefs->dialog();
    ASSERT_NE(d, nullptr);
    d->Onglet_Click(PrefsDialog::WakeUpTab);
    SoundPanel* panel = d->soundPanel();
    for (int i = 0; i < int(panel->rows().size()); ++i)
        if (panel->rows()[i].kind == SoundKind::Radio)
            panel->presets()->setCurrentRow(i);
    panel->selectButton()->click();
    RadioWindow* selector = panel->radioWindow();
    ASSERT_NE(selector, nullptr);

    const QString stem = QStringLiteral("http://127.0.0.1:8000/");
    selector->radioUrl()->setFocus();
    // The stem has 22 characters, so 178 letters fill the address to exactly 200, the longest that
    // is kept. The "b" typed next makes 201 and must bring up the note.
    QTest::keyClicks(selector->radioUrl(), stem + QString(200 - stem.size(), QLatin1Char('a')));
    EXPECT_FALSE(selector->addressNote()->isVisible()) << "200 characters are kept";
    QTest::keyClicks(selector->radioUrl(), QStringLiteral("b"));
    EXPECT_TRUE(selector->addressNote()->isVisible()) << "nothing said while typing";
    EXPECT_EQ(selector->addressNote()->text(), RadioSelector::kTooLong);

    selector->okButton()->click();
    EXPECT_TRUE(selector->isVisible()) << "the window closed on a refused address";
    // Searching the selector's own children also shows that the message belongs to this window and
    // not to the main one.
    const QList<QMessageBox*> boxes = selector->findChildren<QMessageBox*>();
    ASSERT_EQ(boxes.size(), 1) << "no message in the selector";
    EXPECT_EQ(boxes.first()->text(), RadioSelector::kTooLong);
    EXPECT_FALSE(boxes.first()->isModal()) << "a box that blocks the main window";
    EXPECT_TRUE(slotRadioAddress(1).isEmpty()) << "a refused address was stored";

    // Removes the "b", back to 200 characters: the note must go away, and the same OK button must
    // now accept the address while the message box has not been answered.
    QTest::keyClick(selector->radioUrl(), Qt::Key_Backspace);
    EXPECT_FALSE(selector->addressNote()->isVisible());
    selector->okButton()->click();
    EXPECT_FALSE(selector->isVisible());
    EXPECT_EQ(slotKind(1), SoundKind::Radio);
    // The preferences' own OK is not pressed here, so the selector's OK alone has filled the slot.
    EXPECT_EQ(slotRadioAddress(1), stem + QString(200 - stem.size(), QLatin1Char('a')));
}

}
