#pragma once

#include "alarm/alarm_engine.h"
#include "alarm/alarm_sound.h"
#include "alarm/key_latch.h"
#include "alarm/second_tick.h"
#include "alarm/standby.h"
#include "alarm/tick_demand.h"
#include "platform/logind_power.h"
#include "platform/resume_timer.h"
#include "platform/wall_clock_watch.h"
#include "platform/x11_key_state.h"
#include "reminders/reminder_alarms.h"
#include "shell/main_keys.h"
#include "shell/main_window_actions.h"
#include "shell/phase_keeping_timer.h"
#include "shell/question_dialog.h"
#include "shell/quit_sequence.h"
#include "shell/show_request.h"
#include "shell/skin_buttons.h"
#include "shell/start_sequence.h"
#include "shell/tray_icon.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <memory>

class MainWindow;
class QLabel;

// The sound side as the alarm engine sees it.
class SystemAlarmSound final : public AlarmSound {
public:
    void Jouer() override;
    void JouerUnSilence() override;
    void closePlayer() override;
    void AjusterVolume(qint32 level) override;
    void UnMute() override;
    int playState() const override;
    void writeDdetest(const QString& text) override;
    void mciCommand(const QString& command) override;
    void CDRandomJouer() override;
    void beep() override;
};

// The running alarm clock's parts: the engine, its sound, power and key services, the reminders
// it rings, the main window's timers, buttons, keys, tray icon and quit sequence. The buttons,
// keys, tray icon and quit sequence call the program through `actions`, the engine through `host`
// and the night standby through `standbyHost`; all three must outlive the clock.
class AlarmClock final : public QObject, private TickListener {
    Q_OBJECT
    Q_DISABLE_COPY(AlarmClock)
public:
    AlarmClock(MainWindow& sv, MainWindowActions& actions, AlarmHost& host, StandbyHost& standbyHost,
        QObject* parent = nullptr);
    ~AlarmClock() override;

    AlarmEngine& engine() { return m_engine; }
    // The reminders as the engine's minute asks them and their windows ring them.
    ReminderAlarms& reminders() { return m_reminders; }
    QuitSequence& quitSequence() { return m_quit; }
    TrayIcon& tray() { return m_tray; }
    QuestionDialog& questionWindow() { return m_question; }
    MainWindowActions& actions() { return m_actions; }
    SkinButtons& buttons() { return m_buttons; }
    LogindPower& power() { return m_power; }
    Standby& standby() { return m_standby; }
    const Standby& standby() const { return m_standby; }
    SystemResumeTimer& resumeTimer() { return m_resumeTimer; }
    // Who else holds the one-second ticks, besides the ringing and the standby countdown.
    TickDemand& tickDemand() { return m_tickDemand; }

    // One tick of the one-second timer: the ringing tick, the standby countdown and the
    // keep-awake hold (held while an alarm rings or is snoozed).
    void secondTick();
    // Whether anything needs the one-second ticks now: a ringing, snoozed or fading alarm,
    // sleep music, the standby countdown, or a holder of tickDemand() (the countdown).
    bool needsSecondTicks() const;
    // Starts or stops the one-second ticks (and re-arms the scheduler's) as they are needed.
    void followTickDemand();
    bool secondTicksRunning() const { return m_secondTimer.isActive(); }
    bool stayAliveRunning() const { return m_stayAliveTimer.isActive(); }
    PhaseKeepingTimer& timer2Minutes() { return m_minuteTimer; }
    const ShowRequestWatcher& showRequest() const { return m_showRequest; }
    const WallClockWatch& wallClock() const { return m_wallClock; }
    // The clock was set, its zone changed or the computer resumed: the scheduler looks at the
    // minute at once and waits afresh for the next one.
    void clockJumped();
    // The scheduler's and the ringing tick's waits, measured afresh from the clock.
    void rearmTicks();

private:
    // TickListener: a holder of the seconds came or went.
    void secondTicksChanged() override { followTickDemand(); }
    void wireButtons();
    void startTimers();
    void syncKeepAwake();

    MainWindow& m_sv;
    TickDemand m_tickDemand { *this };
    SystemAlarmSound m_sound;
    X11KeyState m_keys;
    SpaceKeyLatch m_spaceLatch;
    LogindPower m_power;
    SystemResumeTimer m_resumeTimer;
    Standby m_standby;
    QuestionDialog m_question;
    // Built before the engine, which asks it each minute; it keeps the engine to ring through.
    ReminderAlarms m_reminders;
    AlarmEngine m_engine;

    MainWindowActions& m_actions;
    SkinButtons m_buttons;
    TrayIcon m_tray;
    QuitSequence m_quit;
    std::unique_ptr<MainKeys> m_keysHandler;
    std::array<QLabel*, 6> m_bigTips {};
    std::array<QLabel*, 4> m_smallTips {};

    // TimerAlarme and TimerSetTimer share the one-second tick; Timer1 is the window's own.
    SecondTick m_secondTimer;
    PhaseKeepingTimer m_minuteTimer; // Timer2Minutes
    QTimer m_stayAliveTimer; // TimerStayingAlive
    bool m_keptAwake = false;
    ShowRequestWatcher m_showRequest;
    WallClockWatch m_wallClock;
};
