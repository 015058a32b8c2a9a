#include "sound/sound_output.h"

#include "core/logging.h"
#include "core/trap.h"
#include "core/ui_port.h"
#include "platform/threaded_media_player.h"
#include "sound/file_player.h"
#include "sound/sound_slots.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

namespace {

const QString kNoAnswerAlert = QStringLiteral(
    "Solvane's sound system does not answer, so your alarm rings with beeps instead. Please check "
    "your computer's sound settings, or restart the sound server.");

constexpr int kStopped = 1;
constexpr int kPlaying = 3;
constexpr int kBuffering = 6;
constexpr int kMediaEnded = 8;
constexpr int kReady = 10;
constexpr int kBeepEveryMs = 1000;

struct Output {
    QPointer<ThreadedMediaPlayer> real; // owned by the application object
    MediaPlayer* installed = nullptr;
    MediaPlayer* wired = nullptr;
    QMetaObject::Connection ended, state, failed, silent;
    WavPlayer* installedWav = nullptr;
    // Beeps while a start that got no answer from the sound stack stands: until the player
    // plays or is closed, or another address replaces this one (a stop or a snooze plays the
    // silent sound).
    QPointer<QTimer> beeps;
    QString beepingFor;
    bool told = false; // the user knows; said again only after the player has played again
};

Output& output()
{
    static Output o;
    return o;
}

ThreadedMediaPlayer& realPlayer()
{
    Output& o = output();
    if (!o.real)
        o.real = new ThreadedMediaPlayer(QCoreApplication::instance());
    return *o.real;
}

QTimer& beeps()
{
    Output& o = output();
    if (!o.beeps) {
        o.beeps = new QTimer(QCoreApplication::instance());
        o.beeps->setInterval(kBeepEveryMs);
        QObject::connect(o.beeps, &QTimer::timeout, [] {
            Output& o = output();
            const int state = o.wired ? o.wired->playState() : 0;
            const bool over = state == kStopped || state == kMediaEnded || state == kReady;
            if (!o.wired || o.wired->url() != o.beepingFor || over) {
                o.beeps->stop();
                return;
            }
            UiPort::instance().beep();
        });
    }
    return *o.beeps;
}

// The player's sound stack did not answer a start: what was to be heard is beeped instead.
void noAnswer(MediaPlayer* p)
{
    trapped(QStringLiteral("noAnswer"), [&](int& line) {
        line = 1;
        const QString address = p->url();
        const bool silence
            = QFileInfo(address).absoluteFilePath() == QFileInfo(silenceSoundPath()).absoluteFilePath();
        if (silence) {
            TSlog(QStringLiteral("Sound system does not answer (silent sound)"));
            return;
        }
        line = 2;
        TSlog(QStringLiteral("Sound system does not answer: beeping instead of ") + address);
        output().beepingFor = address;
        if (!output().told) {
            output().told = true;
            UiPort::instance().addLabMess(kNoAnswerAlert, QStringLiteral("alert"));
        }
        if (!beeps().isActive()) {
            UiPort::instance().beep();
            beeps().start();
        }
    });
}

void stopBeepsOn(int state)
{
    // Loading or buffering is no sign of life: a hung sink shows it too.
    if (state == kPlaying)
        output().told = false;
    if (state != kBuffering && state != 0 && output().beeps)
        output().beeps->stop();
}

void wire(MediaPlayer* p)
{
    Output& o = output();
    if (o.wired == p)
        return;
    QObject::disconnect(o.ended);
    QObject::disconnect(o.state);
    QObject::disconnect(o.failed);
    QObject::disconnect(o.silent);
    if (o.beeps)
        o.beeps->stop();
    o.told = false;
    o.wired = p;
    o.state = QObject::connect(
        p, &MediaPlayer::playStateChange, p,
        [](int s) {
            stopBeepsOn(s);
            WindowsMediaPlayer1_PlayStateChange(s);
        },
        Qt::QueuedConnection);
    o.silent = QObject::connect(
        p, &MediaPlayer::noAnswer, p, [p] { noAnswer(p); }, Qt::QueuedConnection);
    o.ended = QObject::connect(
        p, &MediaPlayer::endOfStream, p, [] { WindowsMediaPlayer1_EndOfStream(); }, Qt::QueuedConnection);
    // The failed address is taken when the error is raised: an error that arrives after the
    // player has moved on (a second report of the same failure, or one for a source that was
    // already replaced) must not be charged to what plays now.
    o.failed = QObject::connect(p, &MediaPlayer::error, p, [p](const QString& text) {
        const QString failed = p->url();
        QMetaObject::invokeMethod(
            p,
            [p, failed, text] {
                if (p->url() == failed)
                    WindowsMediaPlayer1_Error(text);
            },
            Qt::QueuedConnection);
    });
}

} // namespace

MediaPlayer& soundPlayer()
{
    Output& o = output();
    MediaPlayer* p = o.installed ? o.installed : &realPlayer();
    wire(p);
    return *p;
}

void installSoundPlayer(MediaPlayer* player)
{
    Output& o = output();
    if (o.wired && o.wired == o.installed && player != o.installed) {
        QObject::disconnect(o.ended);
        QObject::disconnect(o.state);
        QObject::disconnect(o.failed);
        QObject::disconnect(o.silent);
        if (o.beeps)
            o.beeps->stop();
        o.wired = nullptr;
    }
    o.installed = player;
}

WavPlayer& wavPlayer()
{
    Output& o = output();
    if (o.installedWav)
        return *o.installedWav;
    return realPlayer().clicks();
}

void installWavPlayer(WavPlayer* player)
{
    output().installedWav = player;
}
