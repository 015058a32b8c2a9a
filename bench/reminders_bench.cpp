// Reminder costs: reading a typed sentence, loading and sorting 10 000 reminders, and one
// scheduler minute over 10 000 pending reminders.
#include "core/app_state.h"
#include "core/program_folder.h"
#include "core/settings_store.h"
#include "reminders/reminder_list.h"
#include "reminders/reminder_parser.h"
#include "reminders/vocabulary.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The sentences and the vocabulary are read from the source tree, whose path is compiled in, so
// the benchmark can start from any directory.
const QString kSource = QStringLiteral(SOLVANE_BENCH_SOURCE_DIR);
// A fixed moment, a Wednesday afternoon in UTC, so that results do not depend on the day or time
// zone of the run.
const QDateTime kNow(QDate(2025, 3, 12), QTime(15, 47), Qt::UTC);

// One sentence per line, read as UTF-8, with empty lines dropped. BM_ParseSentence needs at least
// one, as it indexes the list and takes a remainder by its size.
QStringList sentences()
{
    QFile f(kSource + QStringLiteral("/bench/reminder_sentences.txt"));
    QStringList out;
    if (f.open(QIODevice::ReadOnly))
        out = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return out;
}

// Per sentence of the file; the window reads the whole sentence at every key typed.
void BM_ParseSentence(benchmark::State& state)
{
    const Vocabulary vocab = Vocabulary::load(kSource + QStringLiteral("/data/datalang.txt"));
    const QStringList all = sentences();
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Analang(all.at(i), vocab, kNow));
        // Goes round the file, so the reported time is an average over sentences of differing
        // length.
        i = (i + 1) % all.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseSentence)->Unit(benchmark::kMicrosecond);

// Makes the i-th reminder line; the remainders keep each field in range and spread the dates. For
// i = 4 the date is 2025-5-5, the time 5:4:00 PM, the repeat "each month" and #F x. Two in every
// six reminders have no repeat.
QString pending(int i)
{
    static const char* const repeats[] = { "", "", "everyday", "each weekday", "each month", "each friday" };
    const char* repeat = repeats[i % 6];
    // #F is empty without a repeat, w for "each friday" and x for the other repeats.
    const QString kind = *repeat == 0
        ? QString()
        : (QString::fromLatin1(repeat).startsWith(QLatin1String("each f")) ? QStringLiteral("w")
                                                                           : QStringLiteral("x"));
    return QStringLiteral("#M April #D 2025-%1-%2 %3:%4:00 PM #L Reminder number %5 #H 9 #S 00 #S 0 #T "
                          "regular #O 0 #Y 2025 #X %6 #F %7")
        .arg(i % 12 + 1)
        .arg(i % 28 + 1)
        .arg(i % 12 + 1)
        .arg(i % 60)
        .arg(i)
        .arg(QString::fromLatin1(repeat), kind);
}

void BM_LoadAndSort10000(benchmark::State& state)
{
    QTemporaryDir dir;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
    // The temporary folder starts out empty, so the program folder inside it has to be made before
    // the file can be opened.
    QDir().mkpath(ProgramFolder::path());
    QFile f(ProgramFolder::file(QStringLiteral("reminders.txt")));
    if (f.open(QIODevice::WriteOnly)) {
        for (int i = 0; i < 10000; ++i)
            f.write(pending(i).toLatin1() + "\r\n");
        // Closing flushes the buffered lines, so the first timed load finds the whole file.
        f.close();
    }
    AppState::reset();
    for (auto _ : state)
        benchmark::DoNotOptimize(LoaderReminders());
    qputenv("XDG_DATA_HOME", oldData);
}
BENCHMARK(BM_LoadAndSort10000)->Unit(benchmark::kMillisecond);

void BM_SchedulerMinute10000(benchmark::State& state)
{
    AppState::reset();
    AppState& s = AppState::instance();
    for (int i = 0; i < 10000; ++i)
        s.AlSetRem.append(pending(i));
    // The scan below reads AlSetSort while the loop above fills AlSetRem, so this call has to come
    // between them.
    ClasserRems(s, kNow);
    ReminderScan scan;
    QDateTime now = kNow;
    // One untimed scan of the minute up to kNow, which keeps the first call on a new ReminderScan
    // out of the figures.
    scan.duePositions(s.AlSetSort, now, now.addSecs(-60));
    for (auto _ : state) {
        // Each window starts where the last one ended: 15:47 to 15:48, then 15:48 to 15:49. The
        // clock is simulated, so a pass never waits for a real minute.
        const QDateTime last = now;
        now = now.addSecs(60);
        benchmark::DoNotOptimize(scan.duePositions(s.AlSetSort, now, last));
    }
}
BENCHMARK(BM_SchedulerMinute10000)->Unit(benchmark::kMicrosecond);

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
