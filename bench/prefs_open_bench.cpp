// Time from the SET button's call to the preferences dialog shown and filled: a new dialog, and
// one hidden by Esc and opened again. Offscreen unless QT_QPA_PLATFORM says otherwise.
#include "core/app_state.h"
#include "core/program_folder.h"
#include "core/settings_store.h"
#include "prefs/preferences.h"
#include "prefs/prefs_dialog.h"
#include "prefs/prefs_host.h"
#include "prefs/settings_page.h"
#include "support/quiet_new_user.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Stands in for the program around the dialog. The calls do nothing or give a fixed answer, so no
// sound, message box or timer on the host's side enters the timings.
class QuietHost final : public PrefsHost {
public:
    void wakeUpDisplayChanged() override { }
    void showMainWindow() override { }
    void enableSchedulerTimer() override { }
    void rearmResumeTimer() override { }
    void postMessage(const QString&, const QString&) override { }
    void showMessage(QWidget*, const QString&) override { }
    // Answers no before returning, so a question asked by the dialog cannot leave a run waiting
    // for a user.
    void askYesNo(QWidget*, const QString&, const QString&, std::function<void(bool)> answered) override
    {
        answered(false);
    }
    void playPreview(const QString&, qint32) override { }
    void stopPreview() override { }
    void setVolume(qint32) override { }
    bool playsFolderPlaylists() override { return false; }
    bool playsCDs() override { return false; }
    void askTrialQuestion(bool) override { }
    void prepareStandBy() override { }
    SettingsPage* makePage(PrefsPages::Place place) override
    {
        return new HeadingPage(PrefsPages::heading(place));
    }
    bool openPage(const QUrl&) override { return true; }
    void chooseFile(QWidget*, const QString&, bool, std::function<void(const QString&)>) override { }
    void chooseFolder(QWidget*, std::function<void(const QString&)>) override { }
};

// A private program folder for one call of a benchmark. XDG_DATA_HOME must point to the temporary
// directory before the supplied files are installed and the user is created, or both would land in
// the real program folder. The user is saved and loaded again, so the dialog opens on settings
// that came through the files.
struct Folder {
    Folder()
    {
        old = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
        ProgramFolder::installSuppliedFiles();
        AppState::reset();
        CreateUser(quietNewUser());
        SaveChanges();
        LoaderVar(quietNewUser());
    }
    // Runs before the members are destroyed: the variable stops naming the directory first, then
    // QTemporaryDir removes it.
    ~Folder()
    {
        AppState::reset();
        qputenv("XDG_DATA_HOME", old);
    }
    QTemporaryDir dir;
    QByteArray old;
};

void BM_OpenNewPreferences(benchmark::State& state)
{
    Folder folder;
    QuietHost host;
    Preferences prefs(host, nullptr);
    // Each pass must start without a dialog, so what is timed is building, filling and first
    // painting.
    for (auto _ : state) {
        prefs.MontrerSetup();
        QCoreApplication::processEvents(); // the first paint
        benchmark::DoNotOptimize(prefs.dialog());
        // Closing is kept out of the timing. The deferred deletes are sent by hand because
        // processEvents() leaves them queued and no event loop runs here; otherwise closed dialogs
        // would pile up from pass to pass.
        state.PauseTiming();
        prefs.commitIfOpen();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenNewPreferences)->Unit(benchmark::kMillisecond);

void BM_ReopenHiddenPreferences(benchmark::State& state)
{
    Folder folder;
    QuietHost host;
    Preferences prefs(host, nullptr);
    // The first opening stays outside the loop, so the timed calls find a dialog that is already
    // built and only hidden.
    prefs.MontrerSetup();
    for (auto _ : state) {
        state.PauseTiming();
        prefs.dialog()->reject(); // Esc
        QCoreApplication::processEvents();
        state.ResumeTiming();
        prefs.MontrerSetup();
        QCoreApplication::processEvents();
    }
    prefs.commitIfOpen();
}
BENCHMARK(BM_ReopenHiddenPreferences)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    // Has to come before QApplication, whose constructor loads the platform plugin.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize takes the options it knows out of argv; whatever is left is reported as a mistake
    // and ends the run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
