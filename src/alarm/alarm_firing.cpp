// Firing the wake-up alarm and starting the sound of a slot.
#include "alarm/alarm_engine.h"

#include "alarm/alarm_engine_parts.h"
#include "alarm/alarm_sound.h"
#include "alarm/refire_guard.h"
#include "alarm/wake_time.h"
#include "core/app_state.h"
#include "core/logging.h"
#include "core/trap.h"
#include "core/ui_port.h"
#include "platform/clock.h"

#include <cmath>

using namespace AlarmParts;

// Runs the wake-up sequence and then raises the re-fire guard, with 60 after a stop and 65
// otherwise. Events are processed on the way, so the user can stop the alarm before it has rung.
void AlarmEngine::FireAlarm()
{
    // The guard about to go up holds back this minute's wake-up, also while the sequence runs.
    RefireGuard::aimAt(state(), Clock::instance().now());
    // A stop during the sequence is told by the count of stops: the housekeeping tick may clear
    // AlarmStopped before the sequence ends.
    const quint64 stopsBefore = m_stops;
    // JouerAlarme compares against this member and moves it on when it uses up a stop; the local
    // stopsBefore stays put for the final test. With 4 stops before and one during processEvents,
    // JouerAlarme sees 5 against 4 and stays quiet, and the end of the sequence still sees 5
    // against 4.
    m_firingStops = stopsBefore;
    m_firing = true;
    trapped(QStringLiteral("FireAlarm"), [this, stopsBefore](int& line) {
        AppState& s = state();
        // Moved on before processEvents, so that a stop let through there finds the alarm counted
        // as rung.
        if (m_awakeHold == AwakeHold::WaitingForAlarm)
            m_awakeHold = AwakeHold::AlarmRang;
        line = 1;
        ui().processEvents();
        line = 2;
        SaveLog(QStringLiteral("Fired = ") + s.Heures + QStringLiteral(":") + s.Minutes
            + QStringLiteral(" - ") + dateTimeText(Clock::instance().now()));
        line = 3;
        m_sound.JouerUnSilence();
        line = 4;
        JouerAlarme();
        line = 5;
        ui().showMainWindow();
        line = 6;
        if (settingNumber(s.settings.DoCon) == 1)
            m_host.AutoConnection();
        line = 7;
        m_firing = false;
        if (s.AlarmStopped || m_stops != stopsBefore) {
            s.AlarmStopped = false;
            RefireGuard::raise(s, 60);
            // That stop armed the resume before the guard was up, for this very minute.
            m_host.SetTimer4NextAlarm();
        } else {
            RefireGuard::raise(s, 65);
        }
    });
    // Covers a sequence that broke off before its own reset; a later JouerAlarme would otherwise
    // measure stops against an old count.
    m_firing = false;
}

void AlarmEngine::JouerAlarme()
{
    trapped(QStringLiteral("JouerAlarme"), [this](int& line) {
        AppState& s = state();
        line = 1;
        SaveLog(QStringLiteral("Passed in JouerAlarme"));
        line = 2;
        if (s.record.AMakeVisible == 1)
            ui().showMainWindow();
        line = 4;
        // Within the morning sequence a stop counts even once the housekeeping tick cleared it.
        if (s.AlarmStopped || (m_firing && m_stops != m_firingStops)) {
            // The stop is used up here: it holds back this one ring, and the next call may ring
            // again.
            s.AlarmStopped = false;
            m_firingStops = m_stops;
            return;
        }
        line = 5;
        if (s.AlarmArmed) {
            if (s.record.AMakeVisible == 1)
                ui().showMainWindow();
            StarterAlarme(1);
        }
    });
}

void AlarmEngine::StarterAlarme(int altype)
{
    trapped(QStringLiteral("StarterAlarme"), [this, altype](int& line) {
        AppState& s = state();
        line = 1;
        const bool silent = altype == kSilentReminderSlot;
        s.CurrentSlot = silent ? 2 : altype;
        // A slot out of range throws here, before the sound is touched.
        const int slot = checkedSlot(s.CurrentSlot, line);
        line = 2;
        m_sound.UnMute();
        line = 3;
        s.ListeMP3.clear();
        line = 4;
        const qint32 volume = s.record.volume[slot];
        if (s.record.fadeInOn[slot] == 1) {
            s.FadeInStopped = false;
            // The fade starts at about a fifth of the set volume, as a multiple of 12: 1000 gives
            // 12 * 16 = 192, and a volume from 0 to 59 gives 0. CheckFadeIn then takes the first
            // step at once.
            s.FadeVolume = 12 * int(std::floor(volume / 60.0));
            m_sound.AjusterVolume(s.FadeVolume);
            CheckFadeIn();
        } else {
            m_sound.AjusterVolume(volume);
        }
        line = 6;
        // Clears a stop left from earlier, which would otherwise count against this ring.
        s.AlarmStopped = false;
        line = 7;
        SaveLog(QStringLiteral("------ Passed in StarterAlarme"));
        line = 8;
        s.settings.Dal = 6;
        line = 9;
        s.SecurityBeepArmed = true;
        s.TSLS = 0;
        // The setting times 60, cut to a whole number: 2.5 gives 150.
        s.TSLSMax = int(settingNumber(s.settings.VarSecDelay) * 60);
        line = 10;
        s.SnoozeActive = false;
        line = 11;
        StartAS();
        line = 12;
        // A silent reminder plays nothing and leaves AlarmState as it was, so a wake-up alarm
        // already ringing keeps its state.
        if (!silent) {
            s.AlarmState = 1;
            m_sound.Jouer();
        }
        line = 13;
        ui().showMainWindow();
        ui().processEvents();
    });
    // Comes last because processEvents may have let a stop in; the sampler must follow the state
    // as it is now.
    followRinging();
}

void AlarmEngine::StartAS()
{
    AppState& s = state();
    if (s.record.autoSnoozeOn != 1)
        return;
    // A delay of 300 set at 07:00:00 gives 07:05:00. With 9 or less only the message appears and
    // AutoSnoozeTime keeps its former value.
    if (s.record.autoSnoozeSeconds > 9) {
        s.AutoSnoozeTime = nowWholeSeconds().addSecs(s.record.autoSnoozeSeconds);
    } else {
        ui().addLabMess(
            QStringLiteral(
                "We didn't trigger the Auto-snooze function since the delay you put is under 10 "
                "seconds. Please put a larger Auto-snooze delay if you want to use that function."),
            QStringLiteral("alert"));
    }
}
