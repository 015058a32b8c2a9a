#pragma once

#include "core/app_state.h"
#include "fake_cd.h"
#include "sound/dispatcher.h"
#include "sound/sound_output.h"
#include "support/fake_sound_services.h"
#include "support/recording_sound_host.h"
#include "support/temp_program_folder.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

// A fresh program folder holding the supplied sound names (dummy bytes), a recording main
// window, a player that plays nothing and the error handler with a recording host.
class SoundFixture : public ::testing::Test {
protected:
    SoundFixture()
    {
        for (const char* name : { "SND-Extreme - tada.mp3", "SND-Extreme - tada.mid", "silence.mp3",
                 "SND-Smooth - Airport.mp3", "button.wav" })
            folder.write(QString::fromLatin1(name), QByteArray(4000, 'x'));
        installSoundPlayer(&player);
        installWavPlayer(&wav);
        installCdCommands(&cd);
        endRingFallback();
        st().DefaultSoundPath = folder.file(QStringLiteral("SND-Extreme - tada.mp3"));
        st().settings.FirstTimer = 10;
    }
    ~SoundFixture() override
    {
        installSoundPlayer(nullptr);
        installWavPlayer(nullptr);
        installCdCommands(nullptr);
    }
    static AppState& st() { return AppState::instance(); }
    // Delivers the player's queued events.
    static void deliver() { QCoreApplication::processEvents(); }
    QStringList alerts() const { return ui.scroller.filter(QStringLiteral("alert: ")); }

    TempProgramFolder folder;
    SoundUiPort ui;
    FakeMediaPlayer player;
    FakeWavPlayer wav;
    FakeCd cd; // no disc in the drive
    RecordingSoundHost soundHost; // the player's errors stop the sound as the engine does
};
