/*
 * Ties the player's error signal to the error handler for one object's lifetime; host must outlive
 * that object.
 */
#include "sound/player_errors.h"

#include "sound/file_player.h"
#include "sound/sound_output.h"

#include <QObject>

PlayerErrors::PlayerErrors(SoundHost& host)
    : m_connection(QObject::connect(&soundPlayerErrors(), &SoundPlayerErrors::error,
        [&host](const QString& text) { WindowsMediaPlayer1_Error(host, text); }))
{
}

PlayerErrors::~PlayerErrors()
{
    QObject::disconnect(m_connection);
}
