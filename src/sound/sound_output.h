#pragma once

class MediaPlayer;
class WavPlayer;

// The player of files and streams and the click player the sound side uses. The real ones
// (QMediaPlayer, QSoundEffect) are made on first use; tests install their own. The media
// player's end and error events are wired to ManageEOS and the error handler, queued, so they
// never run inside the player's own code.
MediaPlayer& soundPlayer();
void installSoundPlayer(MediaPlayer* player); // nullptr goes back to the real player
WavPlayer& wavPlayer();
void installWavPlayer(WavPlayer* player);     // nullptr goes back to the real player
