// The delay from the alarm's start (Jouer) to the first sound on the sound server's monitor for
// the sources that take more than a file: a folder playlist of 5 000 files (listed afresh each
// time, as an alarm's start empties the list), a CD image, and a stream from 127.0.0.1.
// Run through bench/source_onset.sh, which starts the private sound server.
#include "../tests/integration/sound_monitor.h"
#include "../tests/support/cd_image.h"

#include "core/app_state.h"
#include "core/program_folder.h"
#include "platform/media_player.h"
#include "sound/cd_player.h"
#include "sound/dispatcher.h"
#include "sound/sound_output.h"
#include "sound/sound_slots.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Answers every request with the MP3 bytes looped for ever, at about their bit rate.
class LoopStation {
public:
    // Port 0 lets the system choose a free port, which address() reads back. All the work hangs on
    // signals in the creating thread, so the station answers only while that thread handles
    // events. The MP3 bytes must not be empty, as the play position is taken modulo their length.
    explicit LoopStation(QByteArray mp3)
        : m_mp3(std::move(mp3))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            // One signal may stand for several waiting connections, so they are taken until none
            // is left.
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                // Deleting the socket also deletes its timer, which is its child, so sending stops
                // when the listener goes.
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // The "on" property marks a socket that is already being served; without it,
                    // more bytes from the client could start a second timer and double the rate.
                    if (!s->readAll().contains("\r\n\r\n") || s->property("on").toBool())
                        return;
                    s->setProperty("on", true);
                    s->write("HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\nicy-name: Bench FM\r\nicy-br: "
                             "128\r\n\r\n");
                    auto* t = new QTimer(s);
                    // Shared, because the count must outlive this handler: the timeout lambda
                    // keeps it alive and each listener gets its own.
                    auto at = std::make_shared<qint64>(0);
                    QObject::connect(t, &QTimer::timeout, s, [this, s, at] {
                        // The budget is fixed once per tick. The first two ticks send 32000 bytes
                        // each, about four seconds of sound in advance for the player's buffer.
                        // From 64000 on, 1600 bytes every 100 ms make 16000 a second, the 128
                        // kbit/s given in the header.
                        for (int budget = *at < 64000 ? 32000 : 1600; budget > 0;) {
                            // Wraps at the end of the song. With 5000 bytes and 69000 sent, pos is
                            // 4000: a budget of 1600 writes the last 1000 bytes, then 600 from the
                            // start.
                            const qint64 pos = *at % m_mp3.size();
                            const qint64 n = std::min<qint64>(budget, m_mp3.size() - pos);
                            s->write(m_mp3.mid(pos, n));
                            *at += n;
                            budget -= int(n);
                        }
                    });
                    t->start(100);
                });
            }
        });
    }
    QString address() const
    {
        return QStringLiteral("http://127.0.0.1:%1/live.mp3").arg(m_server.serverPort());
    }

private:
    QByteArray m_mp3;
    QTcpServer m_server;
};

// Measures one kind of source through slot 1, whose folder and radio address main fills in
// beforehand. All state is set before the timer starts, so the figure holds Jouer and the wait for
// sound, not the preparation.
void onset(benchmark::State& state, const QString& kind)
{
    sound_test::Monitor monitor(QStringLiteral("solvane_test"));
    if (!monitor.started()) {
        state.SkipWithError("parec did not start");
        return;
    }
    AppState& st = AppState::instance();
    for (auto _ : state) {
        soundPlayer().close();
        // The CD is driven by its own commands, so closing the sound player is not enough to
        // silence it.
        mciSendString(QStringLiteral("stop cdaudio"));
        sound_test::Monitor::waitFor([] { return false; }, 400);
        monitor.drain();
        st.record.soundKind[1] = kind;
        st.CurrentSlot = 1;
        st.ListeMP3.clear();
        st.AlarmState = 1;
        QElapsedTimer t;
        t.start();
        Jouer();
        const qint64 heardAfter = monitor.waitForSound(15000, 300, 10);
        const qint64 total = t.elapsed();
        if (heardAfter < 0) {
            state.SkipWithError("nothing heard");
            return;
        }
        state.SetIterationTime(double(total) / 1000.0);
    }
    soundPlayer().close();
    mciSendString(QStringLiteral("stop cdaudio"));
}

} // namespace

int main(int argc, char** argv)
{
    QString why;
    if (!sound_test::privateSoundServer(&why)) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 2;
    }
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    prepareMediaBackend();
    QCoreApplication app(argc, argv);
    ProgramFolder::installSuppliedFiles();
    AppState& st = AppState::instance();
    st.settings.FirstTimer = 10;
    st.DefaultSoundPath = ProgramFolder::file(QStringLiteral("SND-Extreme - tada.mp3"));

    // 5 000 sound files: copies of one preset under different names.
    QTemporaryDir music;
    const QByteArray song = [] {
        QFile f(ProgramFolder::file(QStringLiteral("SND-Extreme - tada.mp3")));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // Padding to four digits gives "song 0000.mp3" to "song 4999.mp3", so sorting by name equals
    // sorting by number. As all hold the same bytes, the result does not depend on which one is
    // played.
    for (int i = 0; i < 5000; ++i) {
        QFile f(music.filePath(QStringLiteral("song %1.mp3").arg(i, 4, 10, QLatin1Char('0'))));
        f.open(QIODevice::WriteOnly);
        f.write(song);
    }
    st.record.playlistFolder[1] = music.path();

    QTemporaryDir disc;
    // The image lies in a temporary directory that must outlast the benchmarks, hence a local of
    // main.
    setCdDevice(cd_test::writeImage(disc.path(), { { cd_test::tone(20, 440) }, { cd_test::tone(20, 550) } }));

    LoopStation station(song);
    // Read after construction, since the port is known only once the station listens.
    st.record.radioAddress[1] = station.address();

    // The kind is handed on to onset, so the three sources are measured by the same code and their
    // figures can be compared.
    for (const auto& [name, kind] : { std::pair { "onset/folder_5000_files", SoundKind::FolderPlaylist },
             std::pair { "onset/cd_image", SoundKind::MusicCD },
             std::pair { "onset/local_stream", SoundKind::Radio } }) {
        benchmark::RegisterBenchmark(name, onset, kind)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closes the devices while the disc image still exists; its directory is removed when main
    // returns.
    mciSendString(QStringLiteral("close all"));
    return 0;
}
