#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// The audio CD as a device that takes the program's command strings:
//   "status cdaudio media present" ("true"/"false"), "status cdaudio number of tracks",
//   "status cdaudio length track N" ("mm:ss:ff"), "play cdaudio [from A] [to B]",
//   "pause cdaudio", "resume cdaudio", "stop cdaudio", "open cdaudio", "close cdaudio",
//   "close all", "set cdaudio time format tmsf|msf"; the words "wait", "shareable" and
//   "notify" are accepted and change nothing.
// The disc (a drive, or a BIN/CUE image) is read with libcdio and played as digital audio through
// the sound system. All reading and playing happens on a thread of its own; a command waits for
// its answer at most kAnswerTimeoutMs (a drive spinning up), after which it fails.
class CdAudio {
public:
    // Command results: 0 is success.
    enum Result {
        Ok = 0,
        UnrecognizedCommand = 1,
        NoMedium = 2, // no drive, no disc, or the image cannot be opened
        OutOfRange = 3, // a track the disc does not have
        NotAudio = 4, // a data track
        ReadFailed = 5, // the disc cannot be read (no permission, damaged)
        BadTimeFormat = 6, // a position given in a time format we do not play by
        NoOutput = 7, // no sound output device would take the audio
        Timeout = 8, // the device did not answer in time
    };
    static constexpr int kAnswerTimeoutMs = 5000;

    CdAudio();
    ~CdAudio();
    CdAudio(const CdAudio&) = delete;
    CdAudio& operator=(const CdAudio&) = delete;

    // The drive device or the ".cue" file to play; empty: $SOLVANE_CD_DEVICE, else the system's
    // default drive. Takes effect at the next open.
    void setDevice(const QString& device);
    // Plays to the sound output with this id (a sink name) instead of the default one.
    void setOutputDevice(const QByteArray& id);

    // Runs one command; the reply text (at most 30 characters) goes to *reply.
    int send(const QString& command, QString* reply = nullptr);

    // Why the last command failed, for the log.
    QString lastError() const;

    // Called on the thread that made this device when a play that was accepted cannot reach
    // the sound output after all (refused, or the sound server went away).
    void setFailureHandler(std::function<void(const QString& why)> handler);

    struct Engine;

private:
    std::unique_ptr<struct CdAudioThread> m_thread;
    std::unique_ptr<QObject> m_context; // lives on the thread that made the device
    std::shared_ptr<std::function<void(const QString&)>> m_failureHandler
        = std::make_shared<std::function<void(const QString&)>>();
    Engine* m_engine = nullptr;
    QString m_lastError;
};
