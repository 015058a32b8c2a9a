#pragma once

#include "alarm/alarm_host.h"
#include "shell/alarm_clock.h"
#include "shell/main_window.h"
#include "shell/main_window_host.h"
#include "shell/program_reminders.h"
#include "shell/shell_ui_port.h"
#include "shell/sound_readiness.h"
#include "shell/start_sequence.h"
#include "sound/player_errors.h"
#include "sound/sound_host.h"
#include "wizard/setup_wizard.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class Preferences;
class PrefsHost;
class ProgramWizardHost;
class StandardPrefsHost;
class NewsServices;

// The running program: the main window, the alarm clock's parts and the port the lower layers
// reach the window through, built and connected in shell/wiring.cpp. runSolvane builds one;
// tests build the same one.
class RunningProgram final : private AlarmHost, private StandbyHost, private SoundHost {
    Q_DISABLE_COPY(RunningProgram)
public:
    explicit RunningProgram(const QStringList& arguments = {});
    ~RunningProgram();

    // The main window's load (Form_Load), then the warm-up of the media pipeline once the
    // start-up has run to its end and the scheduler ticks.
    void start();

    // The installed connection that is not the program's own: the window's port (everything else
    // is handed in by constructor). Empty when the wiring is complete.
    QStringList unconnectedServices() const;

    MainWindow& window() { return m_sv; }
    AlarmClock& alarmClock() { return m_clock; }
    Preferences& preferences() { return *m_prefs; }
    // What the preferences dialog asks of the program (and the pages it gets).
    PrefsHost& prefsHost();
    // The setup wizard of a first run while it is up.
    SetupWizard* setupWizard() const { return m_wizard; }
    ProgramReminders& reminders() { return *m_reminders; }

private:
    class WindowCalls;
    class StartSteps;
    class PrefsCalls;

    // AlarmHost: what the alarm engine asks of the rest of the program.
    void SetTimer4NextAlarm() override;
    void PrepareStandBy(bool checkedtoday, bool skipchecks) override;
    QDateTime armedResumeUtc() const override;
    void declareSystemInUse() override;
    void holdAwakeForAlarm(bool on) override;
    void ResetTimer() override;
    void AutoConnection() override;
    void DisplayCurTime() override;
    void showScreenSaverAlert() override;
    QString supportAddress() const override;
    // AlarmHost and StandbyHost: the ringing or the standby countdown changed.
    void secondTicksChanged() override;
    // StandbyHost: what the night standby asks of the rest of the program.
    QDateTime GetTargTime() override;
    void showSleepChecklist() override;
    // SoundHost: what the sound side asks of the alarm engine.
    void StopperAlarme() override;

    void wire();
    void wireSoundReadiness();

    std::unique_ptr<WindowCalls> m_calls; // what the main window and its controls call
    MainWindow m_sv;
    AlarmClock m_clock;
    PlayerErrors m_playerErrors; // the player's errors, stopping through the engine
    ShellUiPort m_port;
    std::unique_ptr<ProgramReminders> m_reminders;
    std::unique_ptr<StartSteps> m_steps; // the start-up's steps
    std::unique_ptr<PrefsCalls> m_prefsCalls; // what the preferences' host asks of the program
    QStringList m_arguments;
    std::unique_ptr<NewsServices> m_news; // the preferences' host opens its pages through it
    std::unique_ptr<StandardPrefsHost> m_prefsHost;
    std::unique_ptr<Preferences> m_prefs;
    std::unique_ptr<ProgramWizardHost> m_wizardHost;
    QPointer<SetupWizard> m_wizard;
    std::unique_ptr<SoundReadiness> m_soundReadiness;
};

// The first playback of a run sets up the whole media pipeline, which takes a while: the
// start-up does it with the silent file, straight to the program's own player (never an outside
// player program, nothing posted or logged for it). A player that is missing or fails is told on
// the scroller at once, not at the wake-up minute. `played` runs once the silent file has played
// to its end.
void warmUpMediaPipeline(std::function<void()> played = {});

// The scroller's warning for a sound player that cannot play.
QString brokenPlayerWarning();
