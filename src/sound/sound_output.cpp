#include "sound/sound_output.h"

#include "platform/media_player.h"
#include "sound/file_player.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

namespace {

struct Output
{
    QPointer<MediaPlayer> real;        // owned by the application object
    MediaPlayer* installed = nullptr;
    MediaPlayer* wired = nullptr;
    QMetaObject::Connection ended, state, failed;
    WavPlayer* realWav = nullptr;      // lives to the end of the process
    WavPlayer* installedWav = nullptr;
};

Output& output()
{
    static Output o;
    return o;
}

void wire(MediaPlayer* p)
{
    Output& o = output();
    if (o.wired == p)
        return;
    QObject::disconnect(o.ended);
    QObject::disconnect(o.state);
    QObject::disconnect(o.failed);
    o.wired = p;
    o.state = QObject::connect(p, &MediaPlayer::playStateChange, p, [](int s) {
        WindowsMediaPlayer1_PlayStateChange(s);
    }, Qt::QueuedConnection);
    o.ended = QObject::connect(p, &MediaPlayer::endOfStream, p, [] {
        WindowsMediaPlayer1_EndOfStream();
    }, Qt::QueuedConnection);
    // The failed address is taken when the error is raised: an error that arrives after the
    // player has moved on (a second report of the same failure, or one for a source that was
    // already replaced) must not be charged to what plays now.
    o.failed = QObject::connect(p, &MediaPlayer::error, p, [p](const QString& text) {
        const QString failed = p->url();
        QMetaObject::invokeMethod(p, [p, failed, text] {
            if (p->url() == failed)
                WindowsMediaPlayer1_Error(text);
        }, Qt::QueuedConnection);
    });
}

} // namespace

MediaPlayer& soundPlayer()
{
    Output& o = output();
    MediaPlayer* p = o.installed;
    if (!p) {
        if (!o.real)
            o.real = new QtMediaPlayer(QCoreApplication::instance());
        p = o.real.data();
    }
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
        o.wired = nullptr;
    }
    o.installed = player;
}

WavPlayer& wavPlayer()
{
    Output& o = output();
    if (o.installedWav)
        return *o.installedWav;
    if (!o.realWav)
        o.realWav = new QtWavPlayer;
    return *o.realWav;
}

void installWavPlayer(WavPlayer* player)
{
    output().installedWav = player;
}
