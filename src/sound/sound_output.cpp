#include "sound/sound_output.h"

#include "core/app_state.h"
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
const QString kNoSoundAlert = QStringLiteral(
    "No sound can come out of Solvane: the computer's sound output is not there (is the sound "
    "server running?), so your alarm rings with beeps instead until the sound comes back. Please "
    "check your computer's sound settings.");

constexpr int kStopped = 1;
constexpr int kPlaying = 3;
constexpr int kBuffering = 6;
constexpr int kMediaEnded = 8;
constexpr int kReady = 10;
constexpr int kBeepEveryMs = 1000;
// While no sound output takes the alarm, its sound is tried again every few beeps.
constexpr int kRetryEveryBeeps = 5;

struct Output {
    QPointer<ThreadedMediaPlayer> real; // owned by the application object
    QPointer<SoundPlayerErrors> errors; // owned by the application object
    MediaPlayer* installed = nullptr;
    MediaPlayer* wired = nullptr;
    QMetaObject::Connection ended, state, failed, silent, unheard;
    WavPlayer* installedWav = nullptr;
    // Beeps while a start that got no answer from the sound stack, or that no sound output
    // took, stands: until the player plays or is closed, or another address replaces this one
    // (a stop or a snooze plays the silent sound).
    QPointer<QTimer> beeps;
    QString beepingFor;
    // The beeps stand for a start no sound output took: it is tried again now and then.
    bool retrying = false;
    int beepsSinceRetry = 0;
    bool told = false; // the user knows; said again only after the player has played again
    bool toldIdle = false; // the same for what the silent sound found while nothing rang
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

void stopBeeps()
{
    Output& o = output();
    if (o.beeps)
        o.beeps->stop();
    o.retrying = false;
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
            const bool over = state == kMediaEnded || state == kReady || (state == kStopped && !o.retrying);
            if (!o.wired || o.wired->url() != o.beepingFor || over) {
                stopBeeps();
                return;
            }
            UiPort::instance().beep();
            // When the sound output is back, the alarm's own sound is heard again and the
            // beeps end.
            const AppState& st = AppState::instance();
            if (o.retrying && ++o.beepsSinceRetry >= kRetryEveryBeeps && st.AlarmState == 1
                && !st.AlarmStopped) {
                o.beepsSinceRetry = 0;
                o.wired->setUrl(o.beepingFor);
            }
        });
    }
    return *o.beeps;
}

bool isSilentSound(const QString& address)
{
    return QFileInfo(address).absoluteFilePath() == QFileInfo(silenceSoundPath()).absoluteFilePath();
}

// What was to be heard is beeped instead, and the user is told once.
void beepInstead(const QString& address, const QString& alert, bool retry)
{
    Output& o = output();
    o.beepingFor = address;
    o.retrying = retry;
    if (!o.told) {
        o.told = true;
        UiPort::instance().addLabMess(alert, QStringLiteral("alert"));
    }
    if (!beeps().isActive()) {
        o.beepsSinceRetry = 0;
        UiPort::instance().beep();
        beeps().start();
    }
}

// The silent sound rings nothing, but what it found is said while there is time to mend it (at
// the start, the evening before the alarm).
void tellIdle(const QString& alert)
{
    Output& o = output();
    if (o.toldIdle)
        return;
    o.toldIdle = true;
    UiPort::instance().addLabMess(alert, QStringLiteral("alert"));
}

// The player's sound stack did not answer a start.
void noAnswer(MediaPlayer* p)
{
    trapped(QStringLiteral("noAnswer"), [&](int& line) {
        line = 1;
        const QString address = p->url();
        if (isSilentSound(address)) {
            TSlog(QStringLiteral("Sound system does not answer (silent sound)"));
            tellIdle(kNoAnswerAlert);
            return;
        }
        line = 2;
        TSlog(QStringLiteral("Sound system does not answer: beeping instead of ") + address);
        beepInstead(address, kNoAnswerAlert, false);
    });
}

// A start played where nothing is heard.
void noSound(MediaPlayer* p, const QString& why)
{
    trapped(QStringLiteral("noSound"), [&](int& line) {
        line = 1;
        const QString address = p->url();
        if (isSilentSound(address)) {
            TSlog(QStringLiteral("No sound output (silent sound): ") + why);
            tellIdle(kNoSoundAlert);
            return;
        }
        line = 2;
        TSlog(QStringLiteral("No sound output: beeping instead of ") + address + QStringLiteral(" - ") + why);
        beepInstead(address, kNoSoundAlert, true);
    });
}

void stopBeepsOn(int state)
{
    Output& o = output();
    // Loading or buffering is no sign of life: a hung sink shows it too. Nor is the stop that
    // comes with a start no sound output took.
    if (state == kPlaying) {
        o.told = false;
        o.toldIdle = false;
    }
    const bool noSign = state == kBuffering || state == 0 || (state == kStopped && o.retrying);
    if (!noSign)
        stopBeeps();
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
    QObject::disconnect(o.unheard);
    stopBeeps();
    o.told = false;
    o.toldIdle = false;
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
    o.unheard = QObject::connect(
        p, &MediaPlayer::noSound, p, [p](const QString& why) { noSound(p, why); }, Qt::QueuedConnection);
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
                    emit soundPlayerErrors().error(text);
            },
            Qt::QueuedConnection);
    });
}

} // namespace

SoundPlayerErrors& soundPlayerErrors()
{
    Output& o = output();
    if (!o.errors)
        o.errors = new SoundPlayerErrors(QCoreApplication::instance());
    return *o.errors;
}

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
        QObject::disconnect(o.unheard);
        stopBeeps();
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
