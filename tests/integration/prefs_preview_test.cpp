// The sound panel's preview of a preset is heard on the private sound server and stops when the
// preferences dialog closes.
#include "sound_monitor.h"

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "core/settings_store.h"
#include "platform/media_player.h"
#include "prefs/preferences.h"
#include "prefs/prefs_dialog.h"
#include "prefs/quiet_prefs_program.h"
#include "prefs/sound_panel.h"
#include "prefs/standard_prefs_host.h"
#include "sound/dispatcher.h"
#include "sound/file_player.h"
#include "sound/sound_output.h"
#include "sound/sound_slots.h"
#include "support/fake_sound_services.h"
#include "support/quiet_alarm_host.h"
#include "support/quiet_new_user.h"
#include "support/recording_sound_host.h"
#include "support/temp_program_folder.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

using sound_test::Monitor;
using sound_test::PrivateSink;

// The level both tests pass to fallsQuiet; what the monitor picks up below it counts as silence.
constexpr double kQuiet = 30;

// Runs the preferences dialog inside the test process, with a real player sending its sound to a
// null sink and a monitor listening there, so the tests judge what is heard and not what the
// player reports.
class PrefsPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString why;
        // A fatal failure here skips the test body, but TearDown still runs, which is why it
        // checks the player for null.
        if (!sound_test::privateSoundServer(&why))
            FAIL() << why.toStdString();
        sink = std::make_unique<PrivateSink>(QStringLiteral("solvane_prefs_preview"));
        ASSERT_TRUE(sink->loaded()) << "could not add a null sink to the private sound server";
        // The mixer the volume goes to is this sink's too.
        ASSERT_TRUE(sink->routeAlsaDefault()) << "no ALSA settings of the test's own";
        player = std::make_unique<QtMediaPlayer>();
        // Without this the preview would play on another device and the monitor would hear
        // nothing.
        ASSERT_TRUE(player->setOutputDevice(sink->name().toUtf8()))
            << "the player does not list the test sink";
        monitor = std::make_unique<Monitor>(sink->name());
        ASSERT_TRUE(monitor->started()) << "parec did not start";
        folder.installSupplied();
        ASSERT_TRUE(CreateUser(quietNewUser()));
        SaveChanges();
        // The fixture keeps ownership: the installed pointer is a plain one, so TearDown takes it
        // back before the player is destroyed.
        installSoundPlayer(player.get());
        AppState::instance().DefaultSoundPath = folder.file(QStringLiteral("SND-Extreme - tada.mp3"));
        AppState::instance().settings.FirstTimer = 10;
        // Index 1 is the slot the tests use throughout: the click stores its file in
        // presetFile[1], and the alarm rings with CurrentSlot at 1.
        AppState::instance().record.volume[1] = 50000;
    }
    void TearDown() override
    {
        prefs.reset();
        // No event loop runs here, so objects left to deleteLater would outlive the test; they go
        // now, while the player is still installed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (player)
            player->close();
        installSoundPlayer(nullptr);
    }

    // Clicks the first preset row of the panel, as the user does.
    void clickPreset(PrefsDialog* d)
    {
        SoundPanel* panel = d->soundPanel();
        for (int i = 0; i < int(panel->rows().size()); ++i) {
            // Rows and list items share their index, so the row found here gives the item to
            // click.
            if (panel->rows()[i].kind == SoundKind::Preset
                && panel->rows()[i].file.endsWith(QLatin1String("Morning Birds.mp3"))) {
                QListWidgetItem* item = panel->presets()->item(i);
                const QRect r = panel->presets()->visualItemRect(item);
                // The item's rectangle is in viewport coordinates, so the click goes to the
                // viewport and not to the list itself.
                QTest::mouseClick(panel->presets()->viewport(), Qt::LeftButton, {}, r.center());
                return;
            }
        }
        FAIL() << "no preset row";
    }

    TempProgramFolder folder;
    SoundUiPort ui;
    std::unique_ptr<PrivateSink> sink;
    std::unique_ptr<QtMediaPlayer> player;
    std::unique_ptr<Monitor> monitor;
    RecordingSoundHost soundHost; // the player's errors stop the sound as the engine does
    QuietPrefsProgram program;
    QuietStandby night;
    QuietPageOpener pages;
    // Built from the three members above it, so it must stay declared after them; prefs, which
    // uses the host, comes last and is destroyed first.
    StandardPrefsHost host { program, night.standby, pages };
    std::unique_ptr<Preferences> prefs = std::make_unique<Preferences>(host, nullptr);
};

TEST_F(PrefsPreviewTest, PresetIsHeardAndEscStopsIt)
{
    prefs->MontrerSetup();
    PrefsDialog* d = prefs->dialog();
    ASSERT_TRUE(d->soundPanel()->isVisible());
    // Silence first, so that the sound heard after the click can only come from the click.
    EXPECT_TRUE(monitor->fallsQuiet(3000, kQuiet, 500)) << "sound before the click";
    clickPreset(d);
    EXPECT_TRUE(trimmedSetting(AppState::instance().record.presetFile[1])
                    .endsWith(QLatin1String("Morning Birds.mp3")));
    // A negative result means nothing was heard within the time, so zero already passes.
    EXPECT_GE(monitor->waitForSound(10000), 0) << "the preview was not heard";
    QTest::keyClick(d, Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(monitor->fallsQuiet(3000, kQuiet, 800)) << "the preview goes on after the dialog closed";
}

TEST_F(PrefsPreviewTest, OkStopsThePreviewButNotARingingAlarm)
{
    prefs->MontrerSetup();
    clickPreset(prefs->dialog());
    EXPECT_GE(monitor->waitForSound(10000), 0) << "the preview was not heard";
    prefs->dialog()->okButton()->click();
    EXPECT_TRUE(monitor->fallsQuiet(3000, kQuiet, 800)) << "the preview goes on after OK";

    // An alarm that rings while the dialog is open is no preview: closing the dialog leaves it.
    prefs->MontrerSetup();
    clickPreset(prefs->dialog());
    EXPECT_GE(monitor->waitForSound(10000), 0);
    AppState::instance().CurrentSlot = 1;
    Jouer(); // the wake-up alarm rings meanwhile
    // Proves that an alarm is ringing before Esc; otherwise the last check would say nothing about
    // alarms.
    ASSERT_EQ(AppState::instance().AlarmState, 1);
    QTest::keyClick(prefs->dialog(), Qt::Key_Escape);
    EXPECT_GE(monitor->waitForSound(3000), 0) << "closing the dialog silenced a ringing alarm";
}

}
