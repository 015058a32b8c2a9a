#pragma once

#include "sound/sound_host.h"

#include <functional>
#include <utility>

// A sound host whose stop does what the test says the alarm engine's stop does, and counts the
// stops. Installed while it lives.
class RecordingSoundHost final : public SoundHost {
public:
    explicit RecordingSoundHost(std::function<void()> stop)
        : m_stop(std::move(stop))
    {
        installSoundHost(this);
    }
    ~RecordingSoundHost() override { installSoundHost(nullptr); }
    RecordingSoundHost(const RecordingSoundHost&) = delete;
    RecordingSoundHost& operator=(const RecordingSoundHost&) = delete;

    void StopperAlarme() override
    {
        ++stops;
        m_stop();
    }
    int stops = 0;

private:
    std::function<void()> m_stop;
};
