// The ringing tick: once a second while something rings, is snoozed, fades or may beep.
#include "alarm/alarm_engine.h"

#include "alarm/alarm_engine_parts.h"
#include "alarm/alarm_sound.h"
#include "alarm/key_latch.h"
#include "alarm/wake_time.h"
#include "core/app_state.h"
#include "core/logging.h"
#include "core/program_folder.h"
#include "core/trap.h"
#include "core/ui_port.h"

#include <QFile>

#include <cmath>

using namespace AlarmParts;

// Works through its steps in a fixed order, and a step sees what the ones before it changed. A
// snooze by key sets AlarmState to 2, so the auto-snooze test in the same tick no longer matches,
// and the new snooze end is at least a minute off, so the next step does not end it at once.
void AlarmEngine::TimerAlarme_Timer()
{
    // A second start of the program left a note asking this instance to come to the front.
    const QString showFile = ProgramFolder::file(QStringLiteral("show.txt"));
    if (QFile::exists(showFile)) {
        // Removed before the window is shown, so one note brings it up once and not again at each
        // tick.
        QFile::remove(showFile);
        ui().showMainWindow();
    }

    trapped(QStringLiteral("TimerAlarme_Timer"), [this](int& line) {
        AppState& s = state();
        const QDateTime now = nowWholeSeconds();
        // With no earlier tick to measure from, the span handed to the auto-snooze test is taken
        // as one second.
        const QDateTime previous = m_lastRingingTick.isValid() ? m_lastRingingTick : now.addSecs(-1);
        m_lastRingingTick = now;

        line = 2;
        // The key itself is read only while something rings.
        if (SpaceKeyLatch::consume(s.AlarmState == 1 ? m_keys : nullptr) && s.AlarmState == 1)
            SnoozerAlarme();

        line = 3;
        if (s.record.autoSnoozeOn == 1 && s.AlarmState == 1 && !s.AlarmStopped && s.AutoSnoozeTime.isValid()
            && reachedSince(s.AutoSnoozeTime, previous, now)) {
            ui().addLabMess(
                QStringLiteral(
                    "Alarm was snoozed by the auto-snooze system because you selected that option. "
                    "To change it, go in options under preferences and review your auto-snooze "
                    "settings."),
                QStringLiteral("regular"));
            // Set after the explanation is posted and before SnoozerAlarme posts its own "Snoozed"
            // message.
            s.SkipNextMessage = true;
            SnoozerAlarme();
        }

        line = 4;
        // An invalid end time ends the snooze at once, so the alarm cannot stay silent for good.
        // With an end at 7:10:00, the tick at 7:09:58 still waits (2 seconds left) and the one at
        // 7:09:59 rings again.
        if (s.AlarmState == 2
            && (!s.SnoozeEndTime.isValid() || wholeSecondsBetween(now, s.SnoozeEndTime) < 2)) {
            SaveLog(QStringLiteral("End of snooze detected"));
            s.AlarmState = 1;
            s.SnoozeActive = false;
            // The time-out counts the ringing afresh after each snooze; counted on through the
            // snooze it was long past its delay and never stopped the alarm again.
            s.TSLS = 0;
            StartAS();
            ui().processEvents();
            ui().showMainWindow();
            if (slotIsCd(s.CurrentSlot))
                m_sound.mciCommand(QStringLiteral("resume cdaudio"));
            else
                m_sound.Jouer();
        }

        line = 5;
        const QDateTime nextSwitch = variantTime(s.NextTrackSwitch);
        // From two seconds before the switch time on: a tick that did not come near it (the
        // clock jumped, the program was busy) still changes the track.
        if (slotKind(s.CurrentSlot) == kRandomCd && s.CDPlaying && nextSwitch.isValid()
            && wholeSecondsBetween(now, nextSwitch) <= 2) {
            // Moved on by 15 minutes before the track change, so the next tick does not find the
            // same switch time due again.
            s.NextTrackSwitch = now.addSecs(900);
            m_sound.CDRandomJouer();
        }

        line = 6;
        // Plays once, on the tick that brings the count to 0: a count of 3 plays on the third
        // tick. It then runs on down to -10, the resting value that a stop also sets.
        if (s.ReplayCountdown > -10) {
            --s.ReplayCountdown;
            if (s.ReplayCountdown == 0 && !s.AlarmStopped) {
                ui().processEvents();
                m_sound.Jouer();
            }
        }

        line = 7;
        if (s.TSLS < 100000)
            ++s.TSLS;

        line = 8;
        if (s.SecurityBeepArmed && s.TSLS > s.TSLSMax && s.settings.SorteDAlarmeVar == 3
            && settingNumber(s.settings.VarUseSecurity) > 0)
            m_sound.beep();

        line = 9;
        const int slot = checkedSlot(s.CurrentSlot, line);
        // Tested for equality after the increment above, so a delay of 300 matches on the 300th
        // tick since TSLS was last zeroed. Adding more than one per tick could step over the
        // delay.
        if (s.record.timeoutOn[slot] == 1 && s.TSLS == s.record.timeoutDelay[slot] && s.AlarmState == 1) {
            StopperAlarme();
            ui().addLabMess(
                QStringLiteral("Alarm timed out. This is because you selected the 'Time out after...' option "
                               "for that kind of alarm. To change this, click the SET button and uncheck the "
                               "Time out option in the alarm sound box for the appropriate alarm type."),
                QStringLiteral("regular"));
        }

        line = 10;
        CheckFadeIn();

        line = 11;
        const QDateTime fadeEnd = variantTime(s.SleepFadeEnd);
        if (s.SleepFadeState == QLatin1String("fadingout") && s.SleepMusicActive && fadeEnd.isValid()
            && wholeSecondsBetween(now, fadeEnd) < 2) {
            // Cleared before the stop, so that stop() does not take the fade for one cut short and
            // the lowering step below is skipped. The volume is put back here once the sound has
            // ended, and the standby request comes last.
            s.SleepMusicActive = false;
            StopperAlarme();
            m_sound.AjusterVolume(s.record.volume[4]);
            if (s.record.sleepStandbyAfter == 1)
                m_host.PrepareStandBy(false, true);
        }

        line = 12;
        // Both distances must be positive, which also keeps the span used as divisor above zero.
        // The level follows the time left: from volume 48000 over 60 seconds, 30 seconds left give
        // 24000, while 15 seconds left give 12000, which is replaced by 16001.
        if (s.SleepMusicActive && s.SleepFadeStart.isValid() && fadeEnd.isValid()
            && wholeSecondsBetween(s.SleepFadeStart, now) > 0 && wholeSecondsBetween(now, fadeEnd) > 0) {
            s.SleepFadeState = QStringLiteral("fadingout");
            // Keeps CheckFadeIn from raising the volume again while this fade lowers it.
            s.FadeInStopped = true;
            const qint64 span = wholeSecondsBetween(s.SleepFadeStart, fadeEnd);
            const double ratio = double(s.record.volume[4]) / double(span);
            qint32 v = qint32(std::floor(ratio * double(wholeSecondsBetween(now, fadeEnd))));
            if (v < 16000)
                v = 16001;
            m_sound.AjusterVolume(v);
        }
    });
    followRinging();
}

// Tells whether the ringing tick still has work. The fading test mirrors the condition in
// CheckFadeIn and has to change with it, or the ticks could end halfway through a fade.
bool AlarmEngine::needsSecondTicks() const
{
    const AppState& s = state();
    const int slot = s.CurrentSlot == kSilentReminderSlot ? 2 : s.CurrentSlot;
    const bool fading = slot >= 0 && slot < kSlotCount && !s.FadeInStopped && s.record.fadeInOn[slot] == 1
        && s.FadeVolume > 0 && s.FadeVolume != s.settings.Volume;
    // Leaves out the TSLS limit: that count advances in the ticks themselves, so they must already
    // run while the beep is only armed.
    const bool mayBeep = s.SecurityBeepArmed && s.settings.SorteDAlarmeVar == 3
        && settingNumber(s.settings.VarUseSecurity) > 0;
    return s.AlarmState != 0 || s.SleepMusicActive || s.ReplayRequested || s.ReplayCountdown > 0
        || s.CDPlaying || fading || mayBeep;
}

// Raises the volume by a sixtieth of the target at each tick. For a target of 65535 the step is
// 1092, and the last step is cut to land exactly on the target, which ends the fade. A FadeVolume
// of 0, as a stop leaves it, means no fade is under way.
void AlarmEngine::CheckFadeIn()
{
    AppState& s = state();
    const int slot = checkedSlot(s.CurrentSlot, 0);
    const qint32 target = s.settings.Volume;
    if (!s.FadeInStopped && s.record.fadeInOn[slot] == 1 && s.FadeVolume > 0 && s.FadeVolume != target) {
        s.FadeVolume += int(std::floor(target / 60.0));
        if (s.FadeVolume > target)
            s.FadeVolume = target;
        m_sound.AjusterVolume(s.FadeVolume);
    }
}
