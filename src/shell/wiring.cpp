// Everything the running program connects: which part answers each call that the start-up, the
// main window's controls, the alarm engine, the standby and the sound side make into the rest of
// the program. Each part takes what it calls by constructor, so a connection left out does not
// compile; the start-up check (RunningProgram::unconnectedServices) covers the one that is
// installed instead: the window's port.
#include "shell/wiring.h"

#include "alarm/standby.h"
#include "alarm/wake_time.h"
#include "core/app_state.h"
#include "core/logging.h"
#include "core/settings_store.h"
#include "core/support_contact.h"
#include "platform/alsa_mixer.h"
#include "platform/media_player.h"
#include "platform/network_settings.h"
#include "platform/registry.h"
#include "prefs/connection_page.h"
#include "prefs/newspapers_page.h"
#include "prefs/playlists_page.h"
#include "prefs/preferences.h"
#include "prefs/prefs_dialog.h"
#include "prefs/prefs_pages.h"
#include "prefs/settings_page.h"
#include "prefs/small_dialogs.h"
#include "prefs/standard_prefs_host.h"
#include "reminders/reminders_tab.h"
#include "shell/clock_face.h"
#include "shell/news_services.h"
#include "shell/wizard_host.h"
#include "sound/file_player.h"
#include "sound/sound_output.h"
#include "sound/sound_slots.h"

#include <QLoggingCategory>
#include <QTimer>

#include <iterator>
#include <memory>

Q_LOGGING_CATEGORY(lcWiring, "solvane.wiring", QtWarningMsg)

// What the main window, its buttons, keys, tray menu and quit sequence call.
class RunningProgram::WindowCalls final : public MainWindowActions, public MainWindowHost {
public:
    explicit WindowCalls(RunningProgram& program)
        : p(program)
    {
    }

    void StopperAlarme() override
    {
        p.m_clock.engine().StopperAlarme();
        // A stop ends the newspapers' waits at once, not at the end of their slice.
        p.m_news->stopped();
    }
    void SnoozerAlarme() override { p.m_clock.engine().SnoozerAlarme(); }
    void DoPlayButton() override { p.m_clock.engine().DoPlayButton(); }
    void UnclogWaitableTimer() override { p.m_clock.standby().UnclogWaitableTimer(); }
    void PrepareStandBy(bool checkedtoday, bool skipchecks) override
    {
        p.m_clock.standby().PrepareStandBy(checkedtoday, skipchecks);
    }
    std::optional<double> ChangeAlarm(int increment, double fromtime, int shiftCode) override
    {
        return ::ChangeAlarm(increment, fromtime, shiftCode);
    }
    void DisplayWUPTime() override { ::DisplayWUPTime(); }
    void SetterTimer() override { p.m_reminders->SetterTimer(); }
    void ResetTimer() override { p.m_reminders->ResetTimer(); }
    // Every way in (the Setup button, Alt+S, the clock digits and the wake-up labels).
    void MontrerSetup() override { p.m_prefs->MontrerSetup(); }
    void showHelp() override { showQuickReference(*p.m_prefsHost, &p.m_sv); }
    void newReminder() override { p.m_reminders->newReminder(); }
    void ResetDisplay() override { p.m_sv.ResetDisplay(); }
    void playWav(const QString& path) override { PlayWav(path); }
    void SaveChanges() override { ::SaveChanges(); }
    void commitPreferences() override { p.m_prefs->commitIfOpen(); }
    void RemoveButs() override { p.m_clock.buttons().RemoveButs(); }
    void CreateIcon() override { p.m_clock.tray().CreateIcon(); }
    void FaireFermer() override { p.m_clock.tray().FaireFermer(); }
    void QuitDefinitively() override { p.m_clock.quitSequence().QuitDefinitively(); }
    void Close_Click() override { p.m_clock.quitSequence().Close_Click(); }
    void removeTrayIcon() override { p.m_clock.tray().removeIcon(); }

    void showPreferencesAgain() override { p.m_prefs->reshowIfOpen(); }
    void messageBox(const QString& text) override { openNotice(&p.m_sv, text); }
    void Timer1_Timer() override { p.m_clock.engine().Timer1_Timer(); }
    bool needsSecondTicks() override { return p.m_clock.needsSecondTicks(); }

private:
    RunningProgram& p;
};

// The start-up's steps.
class RunningProgram::StartSteps final : public StartupHost {
public:
    explicit StartSteps(RunningProgram& program)
        : p(program)
    {
    }

    bool Setup() override
    {
        if (!p.m_wizard)
            p.m_wizard = new SetupWizard(*p.m_wizardHost, p.m_clock.standby());
        p.m_wizard->Form_Load();
        return true;
    }
    void CreateIcon() override { p.m_clock.tray().CreateIcon(); }
    // The second tray record names the icon CreateIcon added; adding it again changes nothing.
    void addDisplayTrayIcon() override
    {
        p.m_clock.tray().addIcon(QStringLiteral(" Click Right Mouse Button "));
    }
    void removeTrayIcon() override { p.m_clock.tray().removeIcon(); }
    void ResetTimer() override { p.m_reminders->ResetTimer(); }
    void LoaderReminders() override { p.m_reminders->LoaderReminders(); }
    void DisplayWUPTime() override { ::DisplayWUPTime(); }
    // The desktop's lock setting is asked without waiting (its settings tool can take seconds to
    // answer at login); the check runs with the answer.
    void TestSSaver() override
    {
        AlarmEngine& engine = p.m_clock.engine();
        readScreenLockLater(&p.m_sv, [&engine](const QString& secure) { engine.TestSSaver(secure); });
    }
    // A new user's dial-up connection is looked for without waiting; it becomes the choice when
    // it is found before anything else was chosen.
    QString DetectIP(AppState&) override
    {
        p.m_news->detectDialUp();
        return QString();
    }
    void DetectBrowser(AppState&) override { p.m_news->opener().DetectBrowser(); }

private:
    RunningProgram& p;
};

// What the preferences dialog's host asks of the rest of the program: the scheduler's timer, the
// trial question and the pages other parts of the program build.
class RunningProgram::PrefsCalls final : public StandardPrefsHost::Program {
public:
    explicit PrefsCalls(RunningProgram& program)
        : p(program)
    {
    }

    void enableSchedulerTimer() override
    {
        p.m_sv.Timer1.start();
        p.m_sv.rearmTimer1();
    }
    void askTrialQuestion(bool arithmetic) override
    {
        AlarmEngine& engine = p.m_clock.engine();
        arithmetic ? engine.AskEq() : engine.AskStr();
    }

    SettingsPage* makePage(PrefsPages::Place place, PrefsHost& host) override
    {
        switch (place) {
        case PrefsPages::Newspapers:
            return new NewspapersPage(host);
        case PrefsPages::Connection: {
            NewsServices* news = p.m_news.get();
            return new ConnectionPage(host,
                { [](QString* why) { return NetworkSettings::open(why); },
                    [news](const QString& path) { return news->opener().ChangeBrowser(path); } });
        }
        case PrefsPages::Reminders: {
            // The tab lists the sorted reminders again whenever they change.
            ReminderAlarms& alarms = p.m_clock.reminders();
            auto* page = new RemindersTab(
                { [&alarms] { alarms.newReminder(); }, [&alarms] { alarms.remindersChanged(); } });
            QObject::connect(&alarms, &ReminderAlarms::listChanged, page, &RemindersTab::UpdaterAlSetRems);
            return page;
        }
        case PrefsPages::Playlists: // shown in test mode only
            return new PlaylistsPage(host);
        case PrefsPages::PlaceCount:
            break;
        }
        return new HeadingPage(PrefsPages::heading(place));
    }

private:
    RunningProgram& p;
};

RunningProgram::RunningProgram(const QStringList& arguments)
    : m_calls(std::make_unique<WindowCalls>(*this))
    , m_sv(*m_calls)
    , m_clock(m_sv, *m_calls, *this, *this)
    , m_playerErrors(*this)
    , m_port(&m_sv, m_clock.quitSequence())
    , m_reminders(std::make_unique<ProgramReminders>(m_sv, m_clock.engine(), m_clock.reminders()))
    , m_steps(std::make_unique<StartSteps>(*this))
    , m_prefsCalls(std::make_unique<PrefsCalls>(*this))
    , m_arguments(arguments)
{
    wire();
    wireSoundReadiness();
    registerStartNoticeWindow(&m_sv);
}

RunningProgram::~RunningProgram()
{
    registerStartNoticeWindow(nullptr);
    if (&UiPort::instance() == &m_port)
        UiPort::install(nullptr);
}

void RunningProgram::SetTimer4NextAlarm()
{
    m_clock.standby().SetTimer4NextAlarm();
}

void RunningProgram::PrepareStandBy(bool checkedtoday, bool skipchecks)
{
    m_clock.standby().PrepareStandBy(checkedtoday, skipchecks);
}

QDateTime RunningProgram::armedResumeUtc() const
{
    return m_clock.standby().armedResumeUtc();
}

QDateTime RunningProgram::GetTargTime()
{
    return ::GetTargTime();
}

// The checklist's OK goes on into the standby.
void RunningProgram::showSleepChecklist()
{
    ::showSleepChecklist(*m_prefsHost, &m_sv);
}

void RunningProgram::declareSystemInUse()
{
    m_clock.power().declareSystemInUse();
}

void RunningProgram::holdAwakeForAlarm(bool on)
{
    m_clock.power().holdAwakeForAlarm(on);
}

void RunningProgram::ResetTimer()
{
    m_reminders->ResetTimer();
}

void RunningProgram::AutoConnection()
{
    m_news->AutoConnection();
}

void RunningProgram::DisplayCurTime()
{
    m_sv.DisplayCurTime();
}

void RunningProgram::showScreenSaverAlert()
{
    ::showScreenSaverAlert(*m_prefsHost, &m_sv);
}

QString RunningProgram::supportAddress() const
{
    return SupportContact::address();
}

// The sound side's stop is the engine's alone (the window's Stop also ends the newspapers' waits).
void RunningProgram::StopperAlarme()
{
    m_clock.engine().StopperAlarme();
}

void RunningProgram::secondTicksChanged()
{
    m_clock.followTickDemand();
}

void RunningProgram::wire()
{
    MainWindow& sv = m_sv;
    AlarmClock& clock = m_clock;

    // The window the lower layers post to, ask and quit through.
    UiPort::install(&m_port);

    clock.tray().setSupportAddress(SupportContact::address());

    // The newspapers after the wake-up alarm, and the page opener every part of the program uses.
    m_news = std::make_unique<NewsServices>(clock.engine());

    // The preferences dialog (its ways in and the quit's commit are the window's calls above).
    m_prefsHost = std::make_unique<StandardPrefsHost>(*m_prefsCalls, clock.standby(), m_news->opener());
    m_prefs = std::make_unique<Preferences>(*m_prefsHost, &sv);

    // A first run: the setup wizard asks its questions, and its end saves and starts the rest.
    m_wizardHost = std::make_unique<ProgramWizardHost>(clock, sv, *m_steps, m_arguments);

    // Timed resume.
    // Back from a suspend: the scheduler looks at the clock at once rather than at its next tick.
    QObject::connect(&clock.power(), &PowerService::resumed, &sv, [this, &clock] {
        clock.engine().Timer1_Timer();
        clock.rearmTicks();
    });
    // A refused suspend leaves the computer on and the alarm rings as usual: only the log says so.
    QObject::connect(&clock.power(), &PowerService::suspendFailed, &sv,
        [](const QString& reason) { TSlog(QStringLiteral("Standby refused: ") + reason); });
}

void RunningProgram::wireSoundReadiness()
{
    SoundReadiness::Player player;
    player.release = [] { return soundPlayer().release(); };
    player.isReleased = [] { return soundPlayer().isReleased(); };
    player.warm = [] { warmUpMediaPipeline(); };
    player.holdMixer = [] { holdSystemMixer(); };
    player.releaseMixer = [] { releaseSystemMixer(); };
    ProgramReminders& r = *m_reminders;
    m_soundReadiness = std::make_unique<SoundReadiness>(
        std::move(player), [&r] { return r.countdown().running() ? r.countdown().CountdownSeconds() : -1; });
    // After the scheduler's own look (connected first), and whenever the clock jumped.
    SoundReadiness* readiness = m_soundReadiness.get();
    const auto review = [readiness] { readiness->review(); };
    QObject::connect(&m_sv.Timer1, &QTimer::timeout, &m_sv, review);
    QObject::connect(&m_clock.wallClock(), &WallClockWatch::changed, &m_sv, review);
    QObject::connect(&m_clock.power(), &PowerService::resumed, &m_sv, review);
}

QStringList RunningProgram::unconnectedServices() const
{
    struct Entry {
        const char* table;
        const char* name;
        bool connected;
    };
    const Entry entries[] = {
        { "UiPort", "instance", &UiPort::instance() == &m_port },
    };
    QStringList problems;
    for (const Entry& e : entries) {
        if (!e.connected)
            problems << QLatin1String(e.table) + QLatin1Char('.') + QLatin1String(e.name)
                    + QStringLiteral(" is not connected");
    }
    return problems;
}

PrefsHost& RunningProgram::prefsHost()
{
    return *m_prefsHost;
}

void RunningProgram::start()
{
    Form_Load(m_sv, *m_steps, m_arguments);
    // Queued behind everything the start-up posted, so that the scheduler already ticks when
    // the media backend is first touched, however long that takes. Once it has played, the
    // pipeline is let go at once when nothing is due soon, rather than at the first minute tick:
    // the sound server's client then sleeps through the first idle minute too.
    QTimer::singleShot(0, &m_sv, [this] {
        warmUpMediaPipeline([this, window = QPointer<MainWindow>(&m_sv)] {
            if (window)
                m_soundReadiness->review();
        });
    });
    // Every digit of the face is drawn once now, not in the idle minutes that first show it.
    QTimer::singleShot(0, &m_sv, [this] {
        for (int n = 0; n <= kBlankDigit; ++n)
            m_sv.digitBox(n);
    });
}

QString brokenPlayerWarning()
{
    return QStringLiteral("WARNING - the sound player does not work: the alarm may only beep");
}

void warmUpMediaPipeline(std::function<void()> played)
{
    MediaPlayer& player = soundPlayer();
    if (!player.isAvailable()) {
        TSlog(QStringLiteral("No media backend: ") + brokenPlayerWarning());
        UiPort::instance().addLabMess(brokenPlayerWarning(), QStringLiteral("alert"));
        return;
    }
    // The first answer of the player tells whether the pipeline works.
    auto watch = std::make_shared<QMetaObject::Connection>();
    auto failed = std::make_shared<QMetaObject::Connection>();
    *failed = QObject::connect(&player, &MediaPlayer::error, &player, [watch, failed](const QString& why) {
        QObject::disconnect(*watch);
        QObject::disconnect(*failed);
        TSlog(QStringLiteral("The media player failed to start: ") + why);
        UiPort::instance().addLabMess(brokenPlayerWarning(), QStringLiteral("alert"));
    });
    *watch = QObject::connect(&player, &MediaPlayer::playStateChange, &player, [watch, failed](int state) {
        if (state == 3 || state == 8) {
            QObject::disconnect(*watch);
            QObject::disconnect(*failed);
        }
    });
    if (played) {
        // Queued, so that the player's own handlers of the end have run; another start since
        // then is not this warm-up's end.
        auto ended = std::make_shared<QMetaObject::Connection>();
        const QString silence = silenceSoundPath();
        *ended = QObject::connect(
            &player, &MediaPlayer::playStateChange, &player,
            [ended, silence, played = std::move(played), &player](int state) {
                if (player.url() != silence) {
                    QObject::disconnect(*ended);
                } else if (state == 8) {
                    QObject::disconnect(*ended);
                    played();
                }
            },
            Qt::QueuedConnection);
    }
    player.setUrl(silenceSoundPath());
}
