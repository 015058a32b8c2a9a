#pragma once

#include "sound/sound_host.h"

#include <QMetaObject>

// The player's error handler at work: while it lives, every error the sound player in use
// reports goes to WindowsMediaPlayer1_Error, which stops through `host` where an error ends the
// sound. The running program builds one with the alarm engine's stop (shell/wiring.h); a test
// builds one with a host of its own. One lives at a time: two would handle each error twice.
class PlayerErrors final {
public:
    explicit PlayerErrors(SoundHost& host);
    ~PlayerErrors();
    PlayerErrors(const PlayerErrors&) = delete;
    PlayerErrors& operator=(const PlayerErrors&) = delete;

private:
    QMetaObject::Connection m_connection;
};
