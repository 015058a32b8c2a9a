// Snooze, stop, the play button, sleep music, and the answers that end an alarm.
#include "alarm/alarm_engine.h"

#include "alarm/alarm_engine_parts.h"
#include "alarm/alarm_sound.h"
#include "alarm/wake_time.h"
#include "core/app_state.h"
#include "core/logging.h"
#include "core/trap.h"
#include "core/ui_port.h"

using namespace AlarmParts;

void AlarmEngine::SnoozerAlarme()
{
    trapped(QStringLiteral("SnoozerAlarme"), [this](int& line) {
        AppState& s = state();
        line = 1;
        SaveLog(QStringLiteral("passed in snooze alarm"));
        line = 2;
        s.TSLS = 0;
        s.AlarmState = 2;
        line = 3;
        if (s.settings.SnoozeDelay <= 0)
            s.settings.SnoozeDelay = 1;
        line = 4;
        s.SnoozeSeconds = s.settings.SnoozeDelay * 60;
        s.SnoozeEndTime = nowWholeSeconds().addSecs(qint64(s.settings.SnoozeDelay) * 60);
        s.SnoozeActive = true;
        line = 5;
        if (slotIsCd(s.CurrentSlot)) {
            m_sound.mciCommand(QStringLiteral("pause cdaudio"));
            const QDateTime next = variantTime(s.NextTrackSwitch);
            if (next.isValid())
                s.NextTrackSwitch = next.addSecs(s.SnoozeSeconds);
        } else {
            m_sound.JouerUnSilence();
        }
        line = 6;
        ui().processEvents();
        line = 7;
        ui().addLabMess(QStringLiteral("Snoozed. Alarm will restart later..."), QStringLiteral("regular"));
        line = 8;
        s.settings.DejaSnoozed = 1;
    });
    followRinging();
}

void AlarmEngine::StopperAlarme()
{
    stop(Stop::Full);
}

void AlarmEngine::stopReminderSound(bool wakeUpCarriesOn)
{
    stop(wakeUpCarriesOn ? Stop::ReminderBeforeWakeUp : Stop::Reminder);
}

void AlarmEngine::stop(Stop kind)
{
    const bool wakeUpCarriesOn = kind == Stop::ReminderBeforeWakeUp;
    trapped(QStringLiteral("StopperAlarme"), [this, kind, wakeUpCarriesOn](int& line) {
        AppState& s = state();
        line = 1;
        s.TSLS = 0;
        s.FadeVolume = 0;
        line = 2;
        if (s.QuestionAnswered) {
            s.QuestionAnswered = false;
        } else {
            s.QuestionTrial = false;
            if (s.CurrentSlot == 1 && s.record.ForceEq == 1) {
                m_question.AskEq();
                return;
            }
            if (s.CurrentSlot == 1 && s.record.ForceStr == 1) {
                m_question.AskStr();
                return;
            }
        }
        line = 3;
        s.AlarmStopped = true;
        if (!wakeUpCarriesOn) {
            ++m_stops;
            // The security beep backs up an alarm that rings on unanswered; this one was stopped.
            s.SecurityBeepArmed = false;
        }
        // A stop ends sleep music with it: left running, its fade would go on lowering the mixer
        // under whatever rings next, then stop that and ask for a standby.
        const bool sleepFadeBegun = s.SleepMusicActive && s.SleepFadeState == QLatin1String("fadingout");
        s.SleepMusicActive = false;
        if (m_awakeHold == AwakeHold::AlarmRang && !wakeUpCarriesOn) {
            m_awakeHold = AwakeHold::None;
            m_host.holdAwakeForAlarm(false);
        }
        // A reminder's own stop leaves a running countdown as it is.
        if (kind == Stop::Full)
            m_host.ResetTimer();
        line = 4;
        for (int slot = 1; slot <= 6; ++slot) {
            if (slotIsCd(slot)) {
                m_sound.mciCommand(QStringLiteral("stop cdaudio"));
                s.NextTrackSwitch = nowWholeSeconds().addSecs(-5);
                s.CDPlaying = false;
            } else if (s.record.externalPlayOn == 1) {
                m_sound.JouerUnSilence();
            } else {
                m_sound.closePlayer();
            }
            s.AlarmStopped = true;
            ui().processEvents();
        }
        line = 5;
        // A replay still pending (a sound handed to an outside player, the silence just handed
        // to it included) ends with the stop: AlarmStopped alone holds it back only until the
        // housekeeping tick clears it, within the minute.
        s.ReplayRequested = false;
        s.ReplayCountdown = -10;
        s.AlarmState = 0;
        if (sleepFadeBegun)
            m_sound.AjusterVolume(s.record.volume[4]); // as the end of the fade leaves it
        ui().processEvents();
        line = 6;
        SaveLog(QStringLiteral("Passed in StopperAlarme"));
        line = 7;
        // The face says what is true now: not "stopped" while the wake-up alarm goes on.
        if (!wakeUpCarriesOn)
            ui().addLabMess(QStringLiteral("The alarm has been stopped"), QStringLiteral("regular"));
        line = 8;
        m_host.SetTimer4NextAlarm();
        line = 9;
        m_reminders.ClasserRems();
        line = 10;
        DisplayWUPTime();
    });
    followRinging();
}

void AlarmEngine::DoPlayButton()
{
    trapped(QStringLiteral("DoPlayButton"), [this](int& line) {
        AppState& s = state();
        line = 1;
        if (!settingTrue(s.settings.vPlaySleeps)) {
            StarterAlarme(1);
            return;
        }
        line = 2;
        s.AlarmState = 1;
        const QDateTime now = nowWholeSeconds();
        const qint64 fade = s.record.sleepFadeOutSeconds;
        s.SleepFadeStart = now.addSecs(qint64(s.record.sleepMinutes) * 60 - fade);
        s.SleepFadeEnd = s.SleepFadeStart.addSecs(fade);
        line = 3;
        s.SleepFadeState = QStringLiteral("playing");
        s.SleepMusicActive = true;
        line = 4;
        s.CurrentSlot = 4;
        s.PanelSlot = 4;
        line = 5;
        m_sound.AjusterVolume(s.record.volume[4]);
        m_sound.Jouer();
    });
    followRinging();
}

void AlarmEngine::TimerStayingAlive_Timer()
{
    if (state().AlarmState == 2) {
        m_host.declareSystemInUse();
        m_sound.JouerUnSilence();
    }
}

void AlarmEngine::TestSSaver(const QString& screenSaverIsSecure)
{
    trapped(QStringLiteral("TestSSaver"), [this, &screenSaverIsSecure](int& line) {
        line = 2;
        if (screenSaverIsSecure == QLatin1String("1"))
            m_host.showScreenSaverAlert();
    });
}

void AlarmEngine::OK_Click(const QString& answer)
{
    switch (m_question.OK_Click(answer)) {
    case EnforcementQuestion::Check::Wrong:
        ui().showMessage(QStringLiteral("Wrong Answer! Sorry, try again!"));
        break;
    case EnforcementQuestion::Check::TrialRight:
        ui().showMessage(QStringLiteral("Bravo! The alarm would have stopped"));
        break;
    case EnforcementQuestion::Check::Right:
        state().QuestionAnswered = true;
        StopperAlarme();
        break;
    }
}
