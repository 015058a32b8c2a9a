#include "platform/threaded_media_player.h"

#include "platform/sound_output_check.h"
#include "platform/stuck_sound_stack.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>

#include <utility>

Q_LOGGING_CATEGORY(lcSoundThread, "solvane.sound", QtInfoMsg)

namespace {

constexpr int kStopped = 1;
constexpr int kPlaying = 3;
constexpr int kMediaEnded = 8;
constexpr int kReady = 10;
constexpr int kUndefined = 0;
// A sound that plays without its position moving for this many looks, a second apart, is not
// heard.
constexpr int kStillLooks = 3;

} // namespace

// Lives on the player thread with the real players, which it makes there. Every event of the
// media player goes back tagged with the start it belongs to.
class SoundWorker : public QObject {
    Q_OBJECT
public:
    void setUp()
    {
        build();
        clickPlayer();
    }
    void play(quint64 start, const QString& address)
    {
        build();
        // What the stop of the previous sound reports still belongs to the previous start.
        m_player->close();
        m_start = start;
        m_player->setUrl(address);
        emit done(start);
    }
    void close(quint64 start)
    {
        m_start = start;
        if (m_player)
            m_player->close();
        emit done(start);
    }
    // Lets go of the pipeline and of the click player, and with them of their streams on the
    // sound server; the next play or click makes them afresh.
    void release(quint64 start)
    {
        m_start = start;
        delete m_player;
        m_player = nullptr;
        m_clicks.reset();
        emit done(start);
    }
    void chooseOutput(const QByteArray& id)
    {
        m_deviceId = id;
        build();
        const bool found = m_player->setOutputDevice(id) && clickPlayer().setOutputDevice(id);
        emit outputChosen(found);
    }
    void click(const QString& path) { clickPlayer().playAsync(path); }
    // Everything made here goes here, its timers with it, and then the thread ends: the thread
    // ends only once this has run.
    void tearDown()
    {
        delete m_watch;
        m_watch = nullptr;
        delete m_player;
        m_player = nullptr;
        m_clicks.reset();
        QThread::currentThread()->quit();
    }

signals:
    void available(bool yes);
    void state(quint64 start, int state);
    void ended(quint64 start);
    void failed(quint64 start, const QString& text);
    // Nothing of this start can be heard; its player was closed.
    void silent(quint64 start, const QString& why);
    void outputChosen(bool found);
    // The call for this start or close has returned.
    void done(quint64 start);

private:
    void build()
    {
        if (m_player)
            return;
        m_player = new QtMediaPlayer(this);
        if (!m_deviceId.isEmpty())
            m_player->setOutputDevice(m_deviceId);
        connect(m_player, &MediaPlayer::playStateChange, this, &SoundWorker::onPlayerState);
        connect(m_player, &MediaPlayer::endOfStream, this, [this] {
            if (m_silenced != m_start)
                emit ended(m_start);
        });
        connect(m_player, &MediaPlayer::error, this, &SoundWorker::onPlayerError);
        emit available(m_player->isAvailable());
    }
    void onPlayerState(int s)
    {
        if (m_silenced == m_start)
            return;
        if (s == kPlaying) {
            // Without an output device of its own the backend chose a sink by itself, and with
            // no sound server and no ALSA device that is a stand-in that plays to nowhere.
            QString why;
            if (m_checked != m_start && m_player->outputDeviceId().isEmpty()
                && !soundOutputReachable({}, &why)) {
                silence(why);
                return;
            }
            m_checked = m_start;
            watchPosition();
        } else if (m_watch) {
            m_watch->stop();
        }
        emit state(m_start, s);
    }
    void onPlayerError(const QString& text)
    {
        if (m_silenced == m_start)
            return;
        // An output that went away (a sound server stopped or killed) fails every sound alike:
        // that is no fault of the media.
        QString why;
        if (!soundOutputReachable(m_player->outputDeviceId(), &why)) {
            silence(why + QStringLiteral(" (") + text + QLatin1Char(')'));
            return;
        }
        emit failed(m_start, text);
    }
    // While a sound plays its position must move; one that stands still is not heard (a sink
    // that takes no more sound).
    void watchPosition()
    {
        if (!m_watch) {
            m_watch = new QTimer(this);
            m_watch->setInterval(1000);
            connect(m_watch, &QTimer::timeout, this, [this] {
                if (!m_player || m_silenced == m_start) {
                    m_watch->stop();
                    return;
                }
                const qint64 at = m_player->position();
                if (at != m_position) {
                    m_position = at;
                    m_still = 0;
                } else if (++m_still >= kStillLooks) {
                    silence(QStringLiteral("the sound does not advance"));
                }
            });
        }
        if (!m_watch->isActive()) {
            m_position = m_player->position();
            m_still = 0;
            m_watch->start();
        }
    }
    void silence(const QString& why)
    {
        const quint64 start = m_silenced = m_start;
        if (m_watch)
            m_watch->stop();
        // Closed once the player's own signal has returned, unless another start came first.
        QMetaObject::invokeMethod(
            this,
            [this, start] {
                if (m_player && m_start == start)
                    m_player->close();
            },
            Qt::QueuedConnection);
        emit silent(start, why);
    }
    QtWavPlayer& clickPlayer()
    {
        if (!m_clicks) {
            m_clicks = std::make_unique<QtWavPlayer>();
            if (!m_deviceId.isEmpty())
                m_clicks->setOutputDevice(m_deviceId);
        }
        return *m_clicks;
    }

    QtMediaPlayer* m_player = nullptr;
    std::unique_ptr<QtWavPlayer> m_clicks;
    QByteArray m_deviceId;
    quint64 m_start = 0;
    quint64 m_checked = 0; // the start whose output was found real
    quint64 m_silenced = 0; // the latest start found not to be heard
    QTimer* m_watch = nullptr; // made on the player thread
    qint64 m_position = 0;
    int m_still = 0;
};

class ThreadedMediaPlayer::Clicks final : public WavPlayer {
public:
    explicit Clicks(ThreadedMediaPlayer* owner)
        : m_owner(owner)
    {
    }
    void playAsync(const QString& path) override
    {
        m_owner->m_clicked = true;
        m_owner->toWorker([path](SoundWorker* w) { w->click(path); });
    }

private:
    ThreadedMediaPlayer* m_owner;
};

template <typename Call> void ThreadedMediaPlayer::toWorker(Call call)
{
    // Nothing is played after the quit has stopped the thread.
    if (!m_thread)
        return;
    QMetaObject::invokeMethod(
        m_worker, [w = m_worker, call] { call(w); }, Qt::QueuedConnection);
}

ThreadedMediaPlayer::ThreadedMediaPlayer(QObject* parent, int noAnswerMs)
    : MediaPlayer(parent)
    , m_noAnswerMs(noAnswerMs)
{
    // The environment is set here, before the player thread reads it.
    prepareMediaBackend();
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("solvane-sound"));
    m_worker = new SoundWorker;
    m_worker->moveToThread(m_thread);
    m_clicks = std::make_unique<Clicks>(this);

    connect(m_worker, &SoundWorker::available, this, [this](bool yes) { m_available = yes; });
    connect(m_worker, &SoundWorker::state, this, &ThreadedMediaPlayer::onState);
    connect(m_worker, &SoundWorker::ended, this, &ThreadedMediaPlayer::onEnded);
    connect(m_worker, &SoundWorker::failed, this, &ThreadedMediaPlayer::onFailed);
    connect(m_worker, &SoundWorker::silent, this, &ThreadedMediaPlayer::onSilent);
    connect(m_worker, &SoundWorker::outputChosen, this, &ThreadedMediaPlayer::outputDeviceChosen);
    connect(m_worker, &SoundWorker::done, this, [this](quint64 start) {
        m_done = start;
        m_stuck = false;
    });

    m_noAnswer.setSingleShot(true);
    connect(&m_noAnswer, &QTimer::timeout, this, [this] {
        // Not even the call for this start has returned: the player thread is stuck in the sound
        // stack, and the starts after it are not waited for.
        if (m_done < m_start)
            m_stuck = true;
        qCWarning(lcSoundThread) << "the sound stack did not answer the start of" << m_url
                                 << (m_stuck ? "(the player thread is stuck)" : "");
        emit noAnswer();
    });

    m_thread->start();
    toWorker([](SoundWorker* w) { w->setUp(); });
    // Stopped while the application still runs: once it is being destroyed, what is posted to
    // the player thread is no longer delivered, and the thread would never run its tear-down.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &ThreadedMediaPlayer::stopThread);
}

ThreadedMediaPlayer::~ThreadedMediaPlayer()
{
    stopThread();
}

void ThreadedMediaPlayer::stopThread()
{
    if (!m_thread)
        return;
    m_noAnswer.stop();
    disconnect(m_worker, nullptr, this, nullptr);
    // The thread quits itself once the players are gone: a quit asked from here could end its
    // loop before it ran the tear-down, and the players would then be destroyed on this thread.
    toWorker([](SoundWorker* w) { w->tearDown(); });
    QThread* thread = std::exchange(m_thread, nullptr);
    if (thread->wait(kQuitWaitMs)) {
        delete m_worker;
        m_worker = nullptr;
        delete thread;
        return;
    }
    // The thread is stuck in the sound stack. Waiting longer would hold up the quit, and
    // deleting a running thread ends the process: leave both to the end of the process.
    qCWarning(lcSoundThread) << "the sound thread did not stop; leaving it behind";
    endWithoutSoundCleanUp();
}

WavPlayer& ThreadedMediaPlayer::clicks()
{
    return *m_clicks;
}

void ThreadedMediaPlayer::setState(int state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit playStateChange(state);
}

void ThreadedMediaPlayer::setUrl(const QString& address)
{
    m_url = address;
    const quint64 start = ++m_start;
    if (address.isEmpty()) {
        m_noAnswer.stop();
        toWorker([start](SoundWorker* w) { w->close(start); });
        setState(kReady);
        return;
    }
    m_state = kUndefined;
    m_released = false;
    toWorker([start, address](SoundWorker* w) { w->play(start, address); });
    m_noAnswer.start(m_stuck ? 0 : m_noAnswerMs);
}

void ThreadedMediaPlayer::close()
{
    m_noAnswer.stop();
    const quint64 start = ++m_start;
    toWorker([start](SoundWorker* w) { w->close(start); });
    setState(kReady);
}

bool ThreadedMediaPlayer::release()
{
    if (m_released && !m_clicked)
        return false;
    // A start still in flight, or a sound playing, paused or loading, keeps its pipeline.
    const bool over
        = m_state == kStopped || m_state == kMediaEnded || m_state == kReady || m_silentStart == m_start;
    if (m_noAnswer.isActive() || m_done < m_start || m_stuck || !over)
        return false;
    m_released = true;
    m_clicked = false;
    const quint64 start = ++m_start;
    toWorker([start](SoundWorker* w) { w->release(start); });
    return true;
}

void ThreadedMediaPlayer::setOutputDevice(const QByteArray& id)
{
    m_released = false;
    toWorker([id](SoundWorker* w) { w->chooseOutput(id); });
}

void ThreadedMediaPlayer::answered()
{
    m_noAnswer.stop();
}

void ThreadedMediaPlayer::onState(quint64 start, int state)
{
    if (start != m_start)
        return;
    // Buffering is no answer: a sink that hangs while it opens shows it too.
    if (state == kPlaying || state == kMediaEnded)
        answered();
    setState(state);
}

void ThreadedMediaPlayer::onEnded(quint64 start)
{
    if (start != m_start)
        return;
    answered();
    emit endOfStream();
}

void ThreadedMediaPlayer::onFailed(quint64 start, const QString& text)
{
    // The backend often reports one failure twice ("not an audio file", then "data stream
    // error"); the first one ends the start.
    if (start != m_start || start == m_failedStart)
        return;
    m_failedStart = start;
    answered();
    // The player reports the stop that goes with the error itself, before the error.
    emit error(text);
}

void ThreadedMediaPlayer::onSilent(quint64 start, const QString& why)
{
    if (start != m_start)
        return;
    m_silentStart = start;
    m_failedStart = start; // the error this came from is not the media's
    answered();
    qCWarning(lcSoundThread) << "no sound can be heard from" << m_url << "-" << why;
    setState(kUndefined);
    emit noSound(why);
}

#include "threaded_media_player.moc"
