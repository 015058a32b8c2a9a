#include "sound/dispatcher.h"

#include "core/app_state.h"
#include "core/logging.h"
#include "core/settings_store.h"
#include "core/trap.h"
#include "core/ui_port.h"
#include "sound/cd_player.h"
#include "sound/file_player.h"
#include "sound/folder_playlist.h"
#include "sound/sound_slots.h"

#include <QFileInfo>

namespace {

const QString kDefaultSoundAlert = QStringLiteral(
    "The alarm you specified was corrupt or unavailable so Solvane is playing the default alarm to "
    "MAKE SURE you wake up.\r\n\r\nWe appologize for that last minute change but that was made to "
    "make sure you wake up. You will need to review your sound settings for that alarm.");

// Set while ApplyDefaultSound plays the default preset: a default preset that cannot be
// found then goes to the file player's own fallback instead of round again.
int g_applyingDefault = 0;

// A slot whose station failed rings the default preset for the rest of this ring; its settings
// keep the station, which may well play at the next alarm.
int g_ringDefaultSlot = -1;

void post(const QString& text)
{
    UiPort::instance().addLabMess(text, QStringLiteral("music"));
}

} // namespace

void Jouer()
{
    trapped(QStringLiteral("Jouer"), [&](int& line) {
        AppState& st = AppState::instance();
        line = 1;
        const int slot = slotIndex(st.CurrentSlot);
        const bool ringsDefault = slot == g_ringDefaultSlot;
        const QString kind = ringsDefault ? SoundKind::Preset : slotKind(slot);
        if (kind.isEmpty()) {
            ApplyDefaultSound();
            return;
        }

        line = 2;
        if (kind != SoundKind::SingleFile && kind != SoundKind::FolderPlaylist && kind != SoundKind::Radio
            && kind != SoundKind::MusicCD && kind != SoundKind::RandomCD) {
            const QString preset = ringsDefault ? defaultSoundPath() : slotPresetFile(slot);
            if (preset.isEmpty() || !QFileInfo(preset).isFile()) {
                if (g_applyingDefault > 0) {
                    JouerMP3(preset);
                    st.AlarmState = 1;
                } else {
                    ApplyDefaultSound();
                }
                return;
            }
            JouerMP3(preset);
            st.AlarmState = 1;
            return;
        }

        line = 3;
        if (kind == SoundKind::SingleFile) {
            const QString file = slotSingleFile(slot);
            if (!CheckFile(file)) {
                ApplyDefaultSound();
                return;
            }
            JouerMP3(file);
            st.AlarmState = 1;
            return;
        }

        line = 4;
        if (kind == SoundKind::FolderPlaylist) {
            playFolderPlaylist();
            return;
        }

        line = 5;
        if (kind == SoundKind::Radio) {
            const QString address = slotRadioAddress(slot);
            if (address.isEmpty()) {
                // An empty address would ring nothing while saying it plays.
                ApplyDefaultSound();
                return;
            }
            JouerWMA(address);
            post(QStringLiteral("Playing Radio (allow buffer time)"));
            if (st.settings.FirstTimer < 5)
                post(QStringLiteral("Press Spacebar To Snooze"));
            st.AlarmState = 1;
            return;
        }

        line = 6;
        if (kind == SoundKind::MusicCD) {
            // A disc that is there but does not play (no audio, no right to read it) must not
            // say it plays over silence.
            if (!IsCDPresent() || !playMusicCD()) {
                ApplyDefaultSound();
                return;
            }
            st.CDPlaying = true;
            post(QStringLiteral("Currently playing CD"));
            st.AlarmState = 1;
            return;
        }

        line = 7;
        if (!IsCDPresent()) {
            ApplyDefaultSound();
            return;
        }
        st.CDPlaying = true;
        // When no track plays, the default sound has rung instead.
        if (!CDRandomInit()) {
            st.CDPlaying = false;
            return;
        }
        post(QStringLiteral("Currently playing Random CD"));
        st.AlarmState = 1;
    });
}

void ApplyDefaultSound()
{
    trapped(QStringLiteral("ApplyDefaultSound"), [&](int& line) {
        AppState& st = AppState::instance();
        line = 1;
        UiPort::instance().addLabMess(kDefaultSoundAlert, QStringLiteral("alert"));
        line = 2;
        const int slot = slotIndex(st.CurrentSlot);
        if (slotKind(slot) == SoundKind::Radio) {
            g_ringDefaultSlot = slot;
        } else {
            st.record.soundKind[slot] = SoundKind::Preset;
            st.record.presetFile[slot] = defaultSoundPath();
        }
        line = 3;
        TSlog(QStringLiteral("Applied default sound"));
        line = 4;
        for (int i = 0; i < 3; ++i)
            UiPort::instance().beep();
        line = 5;
        ++g_applyingDefault;
        struct Leave {
            ~Leave() { --g_applyingDefault; }
        } leave;
        Jouer();
    });
}

void endRingFallback()
{
    g_ringDefaultSlot = -1;
}
