#pragma once

#include "platform/media_player.h"

#include <QByteArray>
#include <QTimer>

#include <memory>

class QThread;
class SoundWorker;

// The media player and the click player run on a thread of their own, where the media backend
// is set up and called. Calls return at once; the play state and the player's events come back
// queued. A sound stack that hangs therefore holds up that thread only: a start that gets no
// answer within noAnswerMs is reported by noAnswer(), and while the thread is stuck inside an
// earlier call, every new start is reported at once. A start that plays where nothing is heard
// (no real sound output, an output that failed, a position that stands still) is closed and
// reported by noSound().
class ThreadedMediaPlayer final : public MediaPlayer {
    Q_OBJECT
public:
    static constexpr int kDefaultNoAnswerMs = 5000;
    // How long the destructor waits for the player thread before it leaves it behind.
    static constexpr int kQuitWaitMs = 1500;

    explicit ThreadedMediaPlayer(QObject* parent = nullptr, int noAnswerMs = kDefaultNoAnswerMs);
    ~ThreadedMediaPlayer() override;
    Q_DISABLE_COPY(ThreadedMediaPlayer)

    // Until the player thread has said otherwise, a backend is taken to be there.
    bool isAvailable() const override { return m_available; }
    void setUrl(const QString& address) override;
    QString url() const override { return m_url; }
    int playState() const override { return m_state; }
    void close() override;

    // Lets go of the pipeline and the click player, and with them of their streams on the sound
    // server; the next start or click builds them again (a start of the silent file warms the
    // pipeline). Keeps the pipeline, returning false, while a start is in flight or a sound
    // plays, is paused or loads. The play state stays as it was.
    bool release() override;
    bool isReleased() const override { return m_released; }

    // Plays to the output device with this id (a sink name); outputDeviceChosen tells whether
    // the player thread found it.
    void setOutputDevice(const QByteArray& id);
    // The click player on the same thread; lives as long as this player.
    WavPlayer& clicks();

signals:
    void outputDeviceChosen(bool found);

private:
    // Tears the players down on their own thread and ends it; once only.
    void stopThread();
    // Queues the call on the player thread, while it runs.
    template <typename Call> void toWorker(Call call);
    void onState(quint64 start, int state);
    void onEnded(quint64 start);
    void onFailed(quint64 start, const QString& text);
    void onSilent(quint64 start, const QString& why);
    void answered();
    void setState(int state);

    class Clicks;
    QThread* m_thread = nullptr; // left running (and leaked) when it does not stop in time
    SoundWorker* m_worker = nullptr;
    std::unique_ptr<Clicks> m_clicks;
    QTimer m_noAnswer;
    int m_noAnswerMs;
    quint64 m_done = 0; // the latest start or close whose call has returned
    bool m_stuck = false; // a start timed out before its call even returned
    quint64 m_start = 0; // the latest start or close; older events are stale
    quint64 m_failedStart = 0; // the latest start that reported an error
    quint64 m_silentStart = 0; // the latest start that could not be heard
    QString m_url;
    int m_state = 0;
    bool m_available = true;
    bool m_released = false;
    bool m_clicked = false; // a click since the last release
};
