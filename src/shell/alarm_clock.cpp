/*
 * Builds the parts of the running alarm clock, joins them and keeps the one-second timer going
 * just as long as something needs it. SystemAlarmSound hands the engine's sound calls on to free
 * functions and to the UI port. In AlarmClock control runs in a loop: followTickDemand starts the
 * seconds, secondTick runs the engine and then the standby, and followTickDemand looks again and
 * may stop them. AppState is shared with the engine side: its AlarmState decides the keep-awake
 * hold and its SuspendCountdown is one of the reasons to tick.
 */
#include "shell/alarm_clock.h"

#include "alarm/wake_time.h"
#include "core/app_state.h"
#include "core/settings_store.h"
#include "core/support_contact.h"
#include "core/ui_port.h"
#include "platform/media_player.h"
#include "platform/registry.h"
#include "shell/main_window.h"
#include "shell/wiring.h"
#include "sound/cd_player.h"
#include "sound/dispatcher.h"
#include "sound/file_player.h"
#include "sound/sound_output.h"
#include "sound/sound_slots.h"
#include "sound/volume.h"

#include <QApplication>
#include <QLabel>

// The leading :: reaches the free function of the same name; without it the method would call
// itself without end.
void SystemAlarmSound::Jouer()
{
    ::Jouer();
}

void SystemAlarmSound::JouerUnSilence()
{
    ::JouerUnSilence();
}

void SystemAlarmSound::closePlayer()
{
    closeMediaPlayer();
}

void SystemAlarmSound::AjusterVolume(qint32 level)
{
    ::AjusterVolume(level);
}

void SystemAlarmSound::UnMute()
{
    ::UnMute();
}

int SystemAlarmSound::playState() const
{
    return mediaPlayerState();
}

void SystemAlarmSound::writeDdetest(const QString& text)
{
    ::writeDdetest(text);
}

void SystemAlarmSound::mciCommand(const QString& command)
{
    ::mciSendString(command);
}

void SystemAlarmSound::CDRandomJouer()
{
    ::CDRandomJouer();
}

void SystemAlarmSound::beep()
{
    UiPort::instance().beep();
}

AlarmClock::AlarmClock(
    MainWindow& sv, MainWindowActions& actions, AlarmHost& host, StandbyHost& standbyHost, QObject* parent)
    : QObject(parent)
    , m_sv(sv)
    , m_standby(standbyHost, m_power, m_resumeTimer)
    , m_question([this](const QString& answer) { m_engine.OK_Click(answer); }, &sv)
    // The reminders only keep the engine, built next, until they ring through it.
    , m_reminders(*&m_engine)
    , m_engine(m_sound, host, m_reminders, &m_keys, &m_question)
    , m_actions(actions)
    , m_buttons(m_actions, 594)
    , m_tray(&sv, m_actions)
    , m_quit(&sv, m_actions)
    , m_secondTimer([this] { secondTick(); })
    , m_minuteTimer(
          std::chrono::minutes(1), [this] { m_engine.Timer2Minutes_Timer(); },
          [] { return AlarmEngine::Timer2MinutesOnlyFlipsPhase(); })
    , m_showRequest([] { UiPort::instance().showMainWindow(); })
{
    qApp->installEventFilter(&m_spaceLatch);
    wireButtons();
    m_keysHandler = std::make_unique<MainKeys>(&sv, m_actions);
    m_quit.installSignalHandlers();
    // Qt would otherwise end the event loop when the last visible window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    startTimers();
}

AlarmClock::~AlarmClock()
{
    // Gives back the hold if the clock goes away while an alarm still rings or is snoozed.
    if (m_keptAwake)
        m_power.setKeepAwake(false);
}

void AlarmClock::wireButtons()
{
    const auto tipBox = [](QWidget* parent) {
        auto* tip = new QLabel(parent);
        tip->hide();
        return tip;
    };
    for (int i = 0; i < 6; ++i) {
        // The tip shares the parent of its button picture, so both use the same coordinates.
        QWidget* parent = m_sv.SkinBut[i] ? m_sv.SkinBut[i]->parentWidget() : &m_sv;
        m_bigTips[i] = tipBox(parent);
        m_buttons.setBigButton(
            i, { m_sv.SkinBut[i], m_sv.SkinButRollover[i], m_sv.SkinButDown[i], m_bigTips[i] });
    }
    for (int i = 0; i < 4; ++i) {
        QWidget* parent = m_sv.SkinCerBut[i] ? m_sv.SkinCerBut[i]->parentWidget() : &m_sv;
        m_smallTips[i] = tipBox(parent);
        m_buttons.setSmallButton(
            i, { m_sv.SkinCerBut[i], m_sv.SkinCerButRoll[i], m_sv.SkinCerButDown[i], m_smallTips[i] });
    }
    if (m_sv.Fonds)
        m_buttons.addBackground(m_sv.Fonds);
    m_buttons.addBackground(&m_sv);
    m_buttons.addKeyStop(m_sv.LabScroller, [this] { m_sv.LabScroller_Click(); });
}

void AlarmClock::startTimers()
{
    // Every 60 s from the start; while it would only flip JustFiredPhase it does not wake us.
    m_minuteTimer.start();

    // It only acts while an alarm is snoozed.
    m_stayAliveTimer.setInterval(15000);
    connect(&m_stayAliveTimer, &QTimer::timeout, this, [this] { m_engine.TimerStayingAlive_Timer(); });

    connect(&m_wallClock, &WallClockWatch::changed, this, &AlarmClock::clockJumped);
    followTickDemand();
}

void AlarmClock::clockJumped()
{
    // The tick comes before the new waits: a jump into an alarm's minute is looked at now and not
    // up to a minute later.
    m_sv.tickScheduler();
    rearmTicks();
}

void AlarmClock::rearmTicks()
{
    m_sv.rearmTimer1();
    // Restarting begins a fresh wait; a stopped timer stays stopped, since followTickDemand alone
    // decides whether it runs.
    if (m_secondTimer.isActive())
        m_secondTimer.start();
}

bool AlarmClock::needsSecondTicks() const
{
    // The comparison takes in 0 and -1 as well, so a countdown that has just run out still gets
    // ticks; from -2 down it asks for none.
    return m_engine.needsSecondTicks() || AppState::instance().SuspendCountdown >= -1 || m_tickDemand.held();
}

void AlarmClock::followTickDemand()
{
    const bool wanted = needsSecondTicks();
    // Only a change of demand acts, so calling this on every tick does not disturb the running
    // timers. The window's Timer1 is re-armed on both changes.
    if (wanted && !m_secondTimer.isActive()) {
        // A space press made while nothing rang must not snooze what rings now.
        SpaceKeyLatch::consume(nullptr);
        m_secondTimer.start();
        m_stayAliveTimer.start();
        m_sv.rearmTimer1();
    } else if (!wanted && m_secondTimer.isActive()) {
        m_secondTimer.stop();
        m_stayAliveTimer.stop();
        m_sv.rearmTimer1();
    }
    // Outside the branches, because AlarmState can change while the demand for ticks does not.
    syncKeepAwake();
}

void AlarmClock::secondTick()
{
    m_engine.TimerAlarme_Timer();
    m_standby.TimerSetTimer_Timer();
    syncKeepAwake();
    // Comes last, since the two ticks above may have ended the need; it can stop the very timer
    // that called.
    followTickDemand();
}

void AlarmClock::syncKeepAwake()
{
    // While an alarm rings or is snoozed the computer must not go to sleep by itself.
    const bool wanted = AppState::instance().AlarmState != 0;
    // Passes on changes only, so the power service gets one call for taking the hold and one for
    // releasing it.
    if (wanted == m_keptAwake)
        return;
    m_keptAwake = wanted;
    m_power.setKeepAwake(wanted);
}
