#include "sound/sound_host.h"

#include "core/app_state.h"
#include "platform/media_player.h"
#include "sound/sound_output.h"

namespace {

// The stop without an alarm engine: the sound ends and the state says stopped.
class OwnStop final : public SoundHost {
public:
    void StopperAlarme() override
    {
        AppState& st = AppState::instance();
        soundPlayer().close();
        st.AlarmState = 0;
        st.AlarmStopped = true;
    }
};

SoundHost* g_installed = nullptr;

}

SoundHost& soundHost()
{
    static OwnStop own;
    return g_installed ? *g_installed : own;
}

void installSoundHost(SoundHost* host)
{
    g_installed = host;
}
