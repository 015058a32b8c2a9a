// Time of one settings load and one save in a temporary program folder holding a full set of
// settings files (a catalogue of 500 newspapers, 40 reminders).
#include "core/app_state.h"
#include "core/program_folder.h"
#include "core/settings_store.h"
#include "support/quiet_new_user.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void writeFile(const QString& name, const QByteArray& bytes)
{
    QFile f(ProgramFolder::file(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// Fills the program folder that XDG_DATA_HOME names at the time of the call, so the caller sets
// the variable first. The catalogue is written before the user is created, and SaveChanges then
// writes the other settings from the state built here.
void prepareFolder()
{
    QDir().mkpath(ProgramFolder::path());
    QByteArray catalogue;
    for (int i = 0; i < 500; ++i)
        catalogue += "#N Paper " + QByteArray::number(i) + " #U http://paper" + QByteArray::number(i)
            + ".example/ #L en #C News\r\n";
    writeFile(QStringLiteral("data-cat.txt"), catalogue);

    AppState::reset();
    CreateUser(quietNewUser());
    AppState& st = AppState::instance();
    for (int i = 0; i < 10; ++i)
        st.Adresses.append(QStringLiteral("Paper %1 @ http://paper%1.example/").arg(i));
    // The remainder keeps the day within 1 to 28, valid in any month: i = 27 gives 12/28 and i =
    // 28 starts again at 12/1. Days 1 to 12 therefore come twice, with identical text.
    for (int i = 0; i < 40; ++i)
        st.AlSetRem.append(
            QStringLiteral("#D 12/%1/2026 7:00:00 AM #L Reminder %1 #F r #P regular").arg(i % 28 + 1));
    SaveChanges();
}

void BM_LoadAndSaveSettings(benchmark::State& state)
{
    QTemporaryDir dir;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
    prepareFolder();
    // A copy, because the state is reset in each pass. Putting it back after the load gives every
    // save the same 40 reminders to write, whatever the load left in the list.
    const QStringList reminders = AppState::instance().AlSetRem;
    for (auto _ : state) {
        AppState::reset();
        LoaderVar(quietNewUser());
        AppState::instance().AlSetRem = reminders;
        SaveChanges();
        benchmark::DoNotOptimize(AppState::instance().settings.Volume);
    }
    // The state is dropped before the variable changes back, so nothing from the temporary folder
    // stays in memory for a later run.
    AppState::reset();
    qputenv("XDG_DATA_HOME", oldData);
}
BENCHMARK(BM_LoadAndSaveSettings)->Unit(benchmark::kMicrosecond);

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
