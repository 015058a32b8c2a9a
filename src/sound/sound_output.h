#pragma once

#include <QObject>
#include <QString>

class MediaPlayer;
class WavPlayer;

// The player of files and streams and the click player the sound side uses. The real ones
// (QMediaPlayer, QSoundEffect on a player thread of their own) are made on first use; tests
// install their own. The media player's end events are wired to ManageEOS and its errors to
// soundPlayerErrors(), queued, so they never run inside the player's own code. A start the sound
// stack does not answer, or that no sound output takes, is beeped instead (and said once in the
// scroller) until the player plays, is closed or is given another sound; one that no output
// took is tried again every few seconds while the alarm rings. What the silent sound finds is
// said once, without beeps.
MediaPlayer& soundPlayer();
void installSoundPlayer(MediaPlayer* player); // nullptr goes back to the real player
WavPlayer& wavPlayer();
void installWavPlayer(WavPlayer* player); // nullptr goes back to the real player

// The errors of the sound player in use, whichever it is, each raised once on the main thread and
// only while the address that failed is still the player's. The player's error handler listens
// (PlayerErrors, player_errors.h).
class SoundPlayerErrors final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void error(const QString& text);
};
SoundPlayerErrors& soundPlayerErrors();
