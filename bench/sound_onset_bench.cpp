// The delay from asking for a sound to hearing it on the sound server's monitor: JouerMP3 of
// a preset, through QMediaPlayer and GStreamer to the null sink, heard by parec. Run through
// bench/sound_onset.sh, which starts the private sound server.
#include "../tests/integration/sound_monitor.h"

#include "core/app_state.h"
#include "core/program_folder.h"
#include "platform/media_player.h"
#include "sound/file_player.h"
#include "sound/sound_output.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Measures one file. The passes report their own time, so the silence made before each start is
// not counted. If nothing is heard the benchmark ends with an error instead of a figure.
void onset(benchmark::State& state, const char* file)
{
    sound_test::Monitor monitor(QStringLiteral("solvane_test"));
    if (!monitor.started()) {
        state.SkipWithError("parec did not start");
        return;
    }
    const QString path = ProgramFolder::file(QString::fromLatin1(file));
    for (auto _ : state) {
        soundPlayer().close();
        // The condition is never true, so this is a plain wait of 400 ms in which the closed
        // player's last sound can run out.
        sound_test::Monitor::waitFor([] { return false; }, 400);
        // Discards what was recorded up to now; otherwise the end of the previous sound could pass
        // for the start of the next.
        monitor.drain();
        QElapsedTimer t;
        t.start();
        JouerMP3(path);
        // Only the sign of this result is used. The reported time comes from the timer started
        // before JouerMP3, so it also holds the time spent inside that call.
        const qint64 heardAfter = monitor.waitForSound(10000, 300, 10);
        const qint64 total = t.elapsed();
        if (heardAfter < 0) {
            state.SkipWithError("nothing heard");
            return;
        }
        // The library wants seconds: 250 ms on the timer become 0.25.
        state.SetIterationTime(double(total) / 1000.0);
    }
    soundPlayer().close();
}

} // namespace

int main(int argc, char** argv)
{
    QString why;
    // Without the private sound server nothing is played or measured; exit code 2 tells this apart
    // from a finished run.
    if (!sound_test::privateSoundServer(&why)) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 2;
    }
    QTemporaryDir data;
    // The order matters: the data folder and the media backend are set before the application
    // object exists, and the supplied files go into the temporary folder before a benchmark asks
    // for them.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    prepareMediaBackend();
    QCoreApplication app(argc, argv);
    ProgramFolder::installSuppliedFiles();
    AppState::instance().settings.FirstTimer = 10;

    // One iteration per repetition makes each start a sample of its own, so the aggregates show
    // the spread over nine starts. Manual time makes the library use the value from
    // SetIterationTime rather than the length of the whole pass.
    benchmark::RegisterBenchmark("onset/preset_mp3", onset, "SND-Extreme - tada.mp3")
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(9)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("onset/midi_fallback", onset, "SND-Extreme - tada.mid")
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("onset/wav_file", onset, "button.wav")
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(9)
        ->ReportAggregatesOnly(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
