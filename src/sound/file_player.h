#pragma once

#include <QString>

class SoundHost;

// Plays one file (the built-in player or the user's own player program) and posts what plays.
// A file that is not a sound file or does not exist is replaced by the MIDI fallback preset.
void JouerMP3(const QString& a);
// Starts a file path or a stream address in the built-in player.
void JouerWMA(const QString& address);
// Plays the silent sound of the program folder: it replaces whatever the player plays.
void JouerUnSilence();
// Estimated playing time of a file in whole seconds (an MP3 at about 128 kbit/s).
int GetDelay(const QString& path);
// Plays a WAV file without waiting; every error is ignored.
void PlayWav(const QString& Snd);
// The end of the media: a replay while the alarm rings, the idle state after a stop.
void ManageEOS();
// Whether a file's name is that of a kind of sound file the program plays, by its extension in
// any letter case.
bool isSoundFileName(const QString& path);
// The last component of a path ("/" or "\" separated, at most 20 levels).
QString JustName(const QString& path);
// Every NUL character turned into a blank, trimmed; the argument is changed too.
QString BlankNuls(QString& text);

// The built-in player's close (what a stop does) and its play state as the program logs it
// (0 undefined, 1 stopped, 2 paused, 3 playing, 6 buffering, 8 media ended, 10 ready).
void closeMediaPlayer();
int mediaPlayerState();

// The player's events (wired by sound_output.cpp; the error by PlayerErrors).
void WindowsMediaPlayer1_PlayStateChange(int newState);
void WindowsMediaPlayer1_EndOfStream();
// The player's error: a file of a folder playlist is skipped, a broken sound gives way to the
// default sound (through the alarm engine's stop, `host`, unless an alarm rings on), a broken
// default sound to the MIDI fallback. PlayerErrors hands it the player's errors.
void WindowsMediaPlayer1_Error(SoundHost& host, const QString& errorText = QString());

// The hidden play-state text: the scheduler writes the player's state into it each second;
// the text "finished" ends the playback like the player's end event.
void writeDdetest(const QString& text);
void ddetest_Change();
