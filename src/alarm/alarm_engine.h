#pragma once

#include "alarm/alarm_host.h"
#include "alarm/enforcement_question.h"
#include "alarm/reminder_schedule.h"
#include "alarm/space_key_sampler.h"

#include <QDateTime>
#include <QString>

class AlarmSound;
class KeyState;
class QuestionWindow;

// The alarm side: when the wake-up alarm rings, how it rings, and how it is snoozed and stopped.
//
// Glossary of the French names kept here (they match the program's other names for the same
// things):
//   Jouer = play (the sound of the current slot)        JouerAlarme = play the wake-up alarm
//   StarterAlarme = start the alarm (ring a slot)       StopperAlarme = stop the alarm
//   SnoozerAlarme = snooze the alarm                    StartAS = start the auto-snooze
//   JouerUnSilence = play the silent file               AjusterVolume = set the mixer level
//   Revive = bring the program back after a sleep       ShownWakeDate/Heures/Minutes = the
//   wake-up time on the main window (date, hour label, minute label)
//   DisplayWUPTime = show the wake-up time              GetTargTime = the next wake-up time
//   GetDelay4MainAlarm = minutes until the wake-up      PrepareStandBy = ask for the standby
//   SetTimer4NextAlarm = arm the resume timer for the next wake-up
//   FireThis = show and ring a reminder                 ClasserRems = sort the reminders again
// The engine's code: alarm_engine.cpp (building it, the entry points below), alarm_minute.cpp
// (the minute), alarm_firing.cpp (firing), alarm_ringing.cpp (the ringing tick), alarm_stop.cpp
// (snooze, stop, play button, sleep music). The night standby is in standby.h, the wake-up time
// in wake_time.h.

// The alarm engine: the per-minute scheduler, firing and starting a sound, the ringing tick,
// snooze, stop, the play button and sleep music. The shell's timers call the tick functions
// (Timer1_Timer and TimerAlarme_Timer each second while needsSecondTicks, Timer1_Timer once a
// minute otherwise, Timer2Minutes_Timer every 60 seconds, TimerStayingAlive_Timer every 15
// seconds while the seconds run); the engine's own timer only samples the space bar while an
// alarm rings. All state lives in AppState.
class AlarmEngine {
public:
    AlarmEngine(AlarmSound& sound, AlarmHost& host, ReminderSchedule& reminders, KeyState* keys = nullptr,
        QuestionWindow* questionWindow = nullptr);
    ~AlarmEngine();
    AlarmEngine(const AlarmEngine&) = delete;
    AlarmEngine& operator=(const AlarmEngine&) = delete;

    // The engine other subsystems reach (the last one constructed, while it lives).
    static AlarmEngine* current();

    bool samplingKeys() const { return m_keySampler.isSampling(); }
    EnforcementQuestion& question() { return m_question; }

    // The start's share of the scheduler state: the first tick handles the current minute.
    static void resetSchedulerForStart();

    // Per-minute scheduler.
    // The scheduler's tick: replays a sound the player asked for, and once in each new minute
    // rings the reminders due, sees a missed alarm or a sleep, and fires the wake-up alarm due.
    void Timer1_Timer();
    // Every 60 seconds: lets the stop of this minute go and empties the just-fired reminders
    // every other time.
    void Timer2Minutes_Timer();
    // Whether the next Timer2Minutes_Timer would change nothing but JustFiredPhase.
    static bool Timer2MinutesOnlyFlipsPhase();
    // Back from a sleep: tells the platform the system is in use and shows the main window.
    void Revive();

    // Firing and starting.
    // The wake-up minute's sequence: the alarm rings, then the connection and the newspapers
    // when they are set up; the re-fire guard holds this minute back meanwhile.
    void FireAlarm();
    // Rings the wake-up alarm (slot 1) unless it was stopped meanwhile.
    void JouerAlarme();
    // Starts ringing slot altype (1 the wake-up alarm, 2 and 3 reminders, 7 a silent reminder).
    void StarterAlarme(int altype);
    // Arms the auto-snooze when it is on and its delay is 10 seconds or more.
    void StartAS();

    // Ringing tick.
    // Once a second: the end of a snooze, the auto-snooze, fading in, the sound's time-out, the
    // security beep and the sleep music's fade-out.
    void TimerAlarme_Timer();
    // Whether a tick each second can change anything now (something rings, is snoozed, fades,
    // waits to replay or may beep); otherwise the ticks may sleep until the next minute.
    bool needsSecondTicks() const;
    // One step of the fade-in towards the set volume.
    void CheckFadeIn();

    // Snooze, stop, play button, sleep music.
    // Silences the ringing alarm until the snooze delay has gone by.
    void SnoozerAlarme();
    // Stops whatever rings or is snoozed, and arms the resume timer for the next wake-up.
    void StopperAlarme();
    // The stop of a reminder's sound once its last shown reminder is handled: a stop in every
    // way but that a running countdown runs on. wakeUpCarriesOn: the wake-up alarm rings again
    // or stays snoozed after it, so what belongs to that alarm stays too: the face is not told
    // the alarm has been stopped, its security beep stays armed, and the hold that keeps a
    // computer woken for it awake stays.
    void stopReminderSound(bool wakeUpCarriesOn);
    // The play button: sleep music with its fade-out when it is set up, else the wake-up alarm.
    void DoPlayButton();
    // Every 15 seconds while snoozed: keeps the system in use and the sound device awake.
    void TimerStayingAlive_Timer();
    // The start's screen-saver check with the desktop's answer ("1": its screen saver locks the
    // screen): warns that the alarm could be hidden.
    void TestSSaver(const QString& screenSaverIsSecure);

    // Wake-up enforcement questions.
    void AskStr() { m_question.AskStr(); }
    void AskEq() { m_question.AskEq(); }
    // The question window's OK button with the typed answer.
    void OK_Click(const QString& answer);

    // The missed-alarm notice's text before MsgBoxOptOut adds its line.
    QString missedAlarmText() const;

private:
    void handleMinute();
    enum class Stop { Full, Reminder, ReminderBeforeWakeUp };
    void stop(Stop kind);
    bool slotIsCd(int slot) const;
    // Samples the space bar while something rings, and only then.
    void followRinging();
    // After a resume: when the resume timer woke the computer for an armed alarm, keeps it
    // awake until that alarm has rung and is stopped.
    void holdAwakeAfterTimedResume(const QDateTime& now);

    enum class AwakeHold { None, WaitingForAlarm, AlarmRang };

    AlarmSound& m_sound;
    AlarmHost& m_host;
    ReminderSchedule& m_reminders;
    KeyState* m_keys;
    EnforcementQuestion m_question;
    SpaceKeySampler m_keySampler;
    // The second of the last ringing tick: a time due in a second that no tick saw (a late
    // timer, a jump of the clock) is still reached by the next tick.
    QDateTime m_lastRingingTick;
    AwakeHold m_awakeHold = AwakeHold::None;
    // The wake-up the hold waits for.
    QDateTime m_awakeFor;
    // Stops that went through, counted; the firing sequence compares them before and after.
    quint64 m_stops = 0;
    quint64 m_firingStops = 0;
    bool m_firing = false;
};

// Text of MsgBoxOptOut: the prompt, two line breaks and the opt-out line.
QString MsgBoxOptOutText(const QString& prompt);

// Entry points for other subsystems (reminders, countdown, preferences, quitting); each does
// nothing while no engine exists.
void StarterAlarme(int altype);
void StopperAlarme();
void SnoozerAlarme();
void JouerAlarme();
