#pragma once

#include <QString>

// The audio CD: the presence test, the whole-disc play and the random-track player, all
// through the CD device's command strings.

// Where the command strings go. The real one is the libcdio device (made on first use);
// tests install their own.
class CdCommands {
public:
    virtual ~CdCommands() = default;
    // 0 on success; the reply text goes to *reply.
    virtual int send(const QString& command, QString* reply) = 0;
};
CdCommands& cdCommands();
void installCdCommands(CdCommands* commands); // nullptr goes back to the real device
// The real device's drive or cue sheet, and its sound output (empty: the defaults).
void setCdDevice(const QString& device);
void setCdOutputDevice(const QByteArray& id);

// Sends one command and logs a failure; the result of the device.
int mciSendString(const QString& command, QString* reply = nullptr);

// True when a medium is present and has at least 2 tracks.
bool IsCDPresent();

// Plays the disc from its start; false (and nothing plays) when the device refuses.
bool playMusicCD();

// The slot's kind becomes the random CD kind (kept in the settings), ListeMP3 the tracks "1" to
// "20", and a random one plays. False when none could, after which the default sound rings.
bool CDRandomInit();

// Plays a random track of ListeMP3 that has not played yet and sets NextTrackSwitch to its end
// plus one second. Tracks the disc lacks are dropped; when track 1 fails too, the default sound
// rings and the result is false.
bool CDRandomJouer();
