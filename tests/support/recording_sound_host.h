#pragma once

#include "core/app_state.h"
#include "sound/player_errors.h"
#include "sound/sound_host.h"
#include "sound/sound_output.h"

#include <functional>
#include <utility>

// A sound host whose stop does what the test says the alarm engine's stop does, and counts the
// stops. While it lives the player's errors go to the error handler with it.
class RecordingSoundHost final : public SoundHost {
public:
    explicit RecordingSoundHost(std::function<void()> stop = soundStop)
        : m_stop(std::move(stop))
    {
    }
    RecordingSoundHost(const RecordingSoundHost&) = delete;
    RecordingSoundHost& operator=(const RecordingSoundHost&) = delete;

    // What the engine's stop does to the sound: the player closed and the state set to stopped.
    static void soundStop()
    {
        AppState& st = AppState::instance();
        soundPlayer().close();
        st.AlarmState = 0;
        st.AlarmStopped = true;
    }
    // The stop from now on does what `stop` does.
    void stopsWith(std::function<void()> stop) { m_stop = std::move(stop); }

    void StopperAlarme() override
    {
        ++stops;
        m_stop();
    }
    int stops = 0;

private:
    std::function<void()> m_stop;
    PlayerErrors m_errors { *this };
};
