#include "alarm/alarm_engine.h"

#include "alarm/alarm_sound.h"
#include "alarm/key_latch.h"
#include "alarm/refire_guard.h"
#include "alarm/standby.h"
#include "alarm/tick_demand.h"
#include "alarm/wake_time.h"
#include "core/app_error.h"
#include "core/app_state.h"
#include "core/hooks.h"
#include "core/logging.h"
#include "core/number_text.h"
#include "core/program_folder.h"
#include "core/tagged_line.h"
#include "core/trap.h"
#include "core/ui_port.h"
#include "platform/clock.h"

#include <QFile>

#include <cmath>

namespace {

AlarmEngine* g_current = nullptr;

const QString kStartMusicCd = QStringLiteral("Start Music CD");
const QString kRandomCd = QStringLiteral("Play Random tracks from music CD");

AppState& state()
{
    return AppState::instance();
}

UiPort& ui()
{
    return UiPort::instance();
}

// The slot whose per-slot settings apply; 7 (a silent reminder) rings slot 2.
int checkedSlot(int slot, int line)
{
    if (slot == kSilentReminderSlot)
        slot = 2;
    if (slot < 0 || slot >= kSlotCount)
        throw AppError(9, QStringLiteral("Subscript out of range (line %1)").arg(line));
    return slot;
}

QString slotKind(int slot)
{
    return NumberText::trimTrailingBlanks(state().record.soundKind[checkedSlot(slot, 0)]);
}

QDateTime variantTime(const QVariant& v)
{
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime() : QDateTime();
}

} // namespace

AlarmEngine::AlarmEngine(
    AlarmSound& sound, AlarmServices services, KeyState* keys, QuestionWindow* questionWindow)
    : m_sound(sound)
    , m_services(std::move(services))
    , m_keys(keys)
    , m_question(questionWindow)
    , m_keySampler(keys)
{
    g_current = this;
}

AlarmEngine::~AlarmEngine()
{
    if (g_current == this)
        g_current = nullptr;
}

AlarmEngine* AlarmEngine::current()
{
    return g_current;
}

void AlarmEngine::resetSchedulerForStart()
{
    AppState& s = state();
    const QDateTime now = Clock::instance().now();
    s.LastTickSeconds = Clock::instance().secondsSinceMidnight();
    s.LastTickTime = now;
    s.LastMinuteHandled = -1;
    s.RefireGuard = 0;
    s.RefireGuardFor = QDateTime();
    s.RefireGuardCounted = QDateTime();
    s.SleepFadeEnd = -1;
    s.CountdownSeconds = -1;
}

void AlarmEngine::followRinging()
{
    m_keySampler.follow(state().AlarmState == 1);
    TickDemand::changed();
}

void AlarmEngine::holdAwakeAfterTimedResume(const QDateTime& now)
{
    // The resume timer is due two minutes before the wake-up; a wake well before it was the
    // user's, and one long after it is no longer for this alarm.
    constexpr qint64 kTimedResumeWindowSeconds = 600;
    constexpr qint64 kResumeLeadSeconds = 120;
    const QDateTime armed = armedResumeUtc();
    if (!state().AlarmArmed || !armed.isValid())
        return;
    const qint64 since = wholeSecondsBetween(armed, now);
    if (since < 0 || since > kTimedResumeWindowSeconds)
        return;
    SaveLog(QStringLiteral("Woken by the resume timer: staying awake until the alarm is stopped"));
    if (m_awakeHold == AwakeHold::None) {
        m_awakeHold = AwakeHold::WaitingForAlarm;
        m_awakeFor = armed.addSecs(kResumeLeadSeconds);
    }
    // Asked again after each such resume: a suspend in between let the platform's hold go.
    callHook(m_services.holdAwakeForAlarm, true);
}

// Whether the second t came in (after, upTo]: seen by this tick, not by the one before.
static bool reachedSince(const QDateTime& t, const QDateTime& after, const QDateTime& upTo)
{
    return wholeSecondsBetween(after, t) > 0 && wholeSecondsBetween(t, upTo) >= 0;
}

bool AlarmEngine::slotIsCd(int slot) const
{
    const QString kind = slotKind(slot);
    return kind == kStartMusicCd || kind == kRandomCd;
}

QString MsgBoxOptOutText(const QString& prompt)
{
    return prompt + QStringLiteral("\n\n")
        + QStringLiteral("* Click \"cancel\" if you don't want to see that message again. (not recommended)");
}

QString Descriptif(const QString& v)
{
    const int at = v.indexOf(QLatin1String("#H"));
    return at < 0 ? v : v.left(at + 1);
}

QString AlarmEngine::missedAlarmText() const
{
    return QStringLiteral(
               "An alarm didn't ring as expected. This is generally due to Windows blocking programs "
               "(including Solvane) from working due to an unavailable internet connection or requesting a "
               "password to log back in after having used sleep mode. If you used sleep mode, did you read "
               "the Sleep Mode Checklist?")
        + (m_services.supportAddress.isEmpty()
                ? QString()
                : QStringLiteral(" If that doesn't solve your problem, please contact us at ")
                    + m_services.supportAddress + QStringLiteral(". You WILL get a response."));
}

// ---------------------------------------------------------------------------------------------
// Per-minute scheduler

void AlarmEngine::Timer1_Timer()
{
    trapped(QStringLiteral("Timer1_Timer"), [this](int& line) {
        AppState& s = state();
        line = 1;
        m_sound.writeDdetest(QString::number(m_sound.playState()));
        line = 2;
        if (s.ReplayRequested && !s.AlarmStopped)
            m_sound.Jouer();
        line = 3;
        s.ReplayRequested = false;
        line = 4;
        if (Clock::instance().now().time().minute() == s.LastMinuteHandled)
            return;
        handleMinute();
    });
}

void AlarmEngine::handleMinute()
{
    trapped(QStringLiteral("Timer1_Timer"), [this](int& line) {
        AppState& s = state();
        line = 5;
        s.LastMinuteHandled = Clock::instance().now().time().minute();
        line = 6;
        callHook(m_services.DisplayCurTime);
        line = 7;
        RefireGuard::countDown(s, Clock::instance().now());

        line = 8;
        // Every item is looked at, not only the first three: the list is sorted when it changes,
        // not when a due time moves (a repeating reminder answered after its minute sorts last
        // and comes round again behind others), and one due at the minute of a sort goes behind
        // those due later that day. A fired item leaves the list and the one behind it moves
        // into its position, which is looked at again: several reminders due in one minute all
        // ring in it.
        for (int pos = 0; pos <= 2 || pos < s.AlSetSort.size(); ++pos) {
            const QString item = pos < s.AlSetSort.size() ? s.AlSetSort.at(pos) : QString();
            const qint64 m = m_services.EstimerRem ? m_services.EstimerRem(item) : 99999;
            if (m > 0)
                continue;
            const QString kind = Contenu(QStringLiteral("F"), item);
            if (m != 0 && (kind == QLatin1String("w") || kind == QLatin1String("x")))
                continue;
            const QString id = Descriptif(item);
            bool fired = false;
            for (const QString& f : s.JustFired)
                fired = fired || Descriptif(f) == id;
            if (fired)
                continue;
            if (s.ReminderWindowOpen && m_services.FiredRems) {
                bool queued = false;
                for (const QString& f : m_services.FiredRems())
                    queued = queued || Descriptif(f) == id;
                if (queued)
                    continue;
            }
            s.JustFired.append(item);
            if (pos < s.AlSetSort.size()) {
                s.AlSetSort.removeAt(pos);
                --pos;
            }
            if (s.record.AMakeVisible == 1)
                ui().showMainWindow();
            ui().processEvents();
            callHook(m_services.FireThis, item);
        }

        line = 9;
        const qint64 delay = GetDelay4MainAlarm();

        line = 10;
        const QDateTime now = Clock::instance().now();
        const QDateTime expected = variantTime(s.ExpectedAlarmTime);
        if (expected.isValid() && minuteBoundaries(expected, now) >= 1 && s.record.missedAlarmAnswer != 2) {
            // The notice waits for its answer without stopping the ticks; one notice at a time.
            s.ExpectedAlarmTime = QString();
            if (!s.missedNoticeOpen) {
                s.missedNoticeOpen = true;
                ui().showOptOutMessage(MsgBoxOptOutText(missedAlarmText()), [](int button) {
                    AppState& st = AppState::instance();
                    st.record.missedAlarmAnswer = qint16(button);
                    st.missedNoticeOpen = false;
                });
            }
        }

        line = 11;
        // Measured on the wall clock with the date, so a sleep across midnight is seen too.
        if (s.LastTickTime.isValid() && s.LastTickTime.secsTo(now) > 100) {
            SaveLog(QStringLiteral("Woke up at ") + dateTimeText(now));
            Revive();
            if (s.FirstSetupRunning) {
                s.AlarmStopped = true;
                m_sound.JouerUnSilence();
                return;
            }
            holdAwakeAfterTimedResume(now);
        }

        line = 12;
        // The wake-up due now is the one of this minute.
        const QDateTime& wakeUp = now;
        const bool held = delay == 0 && RefireGuard::holds(s, wakeUp);
        bool decided = false;
        if (delay == 0) {
            if (!held) {
                SaveLog(QStringLiteral("   Decision made by NEW system"));
                TSlog(QStringLiteral("Decided by NEW system"));
                decided = true;
            } else {
                SaveLog(QStringLiteral("   The alarm was impeached since not enough time has elapsed since "
                                       "the last alarm temps = ")
                    + QString::number(s.RefireGuard));
            }
        }

        line = 13;
        if (decided && s.AlarmArmed) {
            const bool wrongDay = settingNumber(s.settings.vRingMode) == 1
                && weekdayNumber(Clock::instance().today()) != s.WeekdayShown;
            if (!wrongDay) {
                s.ExpectedAlarmTime = QString();
                s.AlarmStopped = false;
                FireAlarm();
            }
        } else if (decided) {
            RefireGuard::aimAt(s, wakeUp);
            RefireGuard::raise(s, 65);
            ui().addLabMess(QStringLiteral("The alarm would have rung but it didn't since the 'alarm off' "
                                           "option was activated. To make "
                                           "sure the alarm rings in the future, check the 'alarm on' box in "
                                           "the SET window or the 'On' "
                                           "checkbox for each day if you use a weekly wake up schedule."),
                QStringLiteral("alert"));
        } else if (held && s.AlarmArmed) {
            ui().addLabMess(QStringLiteral("The alarm didn't ring because it's been less than 60 seconds "
                                           "since the stop button was pressed."),
                QStringLiteral("alert"));
        }

        // A computer woken by the resume timer for an alarm that did not ring in its minute (the
        // alarm switched off meanwhile, another weekday, a held-back alarm) is not kept awake
        // for it any longer.
        const QDateTime nowAfter = Clock::instance().now();
        if (m_awakeHold == AwakeHold::WaitingForAlarm && m_awakeFor.isValid()
            && minuteBoundaries(m_awakeFor, nowAfter) >= 0) {
            m_awakeHold = AwakeHold::None;
            SaveLog(QStringLiteral(
                "The alarm the resume timer woke us for did not ring: no longer staying awake"));
            callHook(m_services.holdAwakeForAlarm, false);
        }

        // A weekly time that has gone by gives way to the next one, so the next weekday rings
        // even when nothing stopped an alarm (a day switched off, a missed minute).
        if (settingNumber(s.settings.vRingMode) != 0 && s.ShownWakeDate.isValid()
            && minuteBoundaries(s.ShownWakeDate, nowAfter) >= 1)
            DisplayWUPTime();

        line = 14;
        s.LastTickSeconds = Clock::instance().secondsSinceMidnight();
        s.LastTickTime = nowAfter;
    });
}

void AlarmEngine::Timer2Minutes_Timer()
{
    trapped(QStringLiteral("Timer2Minutes_Timer"), [](int& line) {
        AppState& s = state();
        line = 1;
        s.AlarmStopped = false;
        line = 2;
        s.JustFiredPhase = !s.JustFiredPhase;
        if (s.JustFiredPhase)
            s.JustFired.clear();
    });
}

bool AlarmEngine::Timer2MinutesOnlyFlipsPhase()
{
    const AppState& s = state();
    return !s.AlarmStopped && s.JustFired.isEmpty();
}

void AlarmEngine::Revive()
{
    trapped(QStringLiteral("Revive"), [this](int& line) {
        line = 1;
        callHook(m_services.declareSystemInUse);
        line = 2;
        ui().showMainWindow();
    });
}

// ---------------------------------------------------------------------------------------------
// Firing and starting

void AlarmEngine::FireAlarm()
{
    // The guard about to go up holds back this minute's wake-up, also while the sequence runs.
    RefireGuard::aimAt(state(), Clock::instance().now());
    // A stop during the sequence is told by the count of stops: the housekeeping tick may clear
    // AlarmStopped before the sequence ends.
    const quint64 stopsBefore = m_stops;
    m_firingStops = stopsBefore;
    m_firing = true;
    trapped(QStringLiteral("FireAlarm"), [this, stopsBefore](int& line) {
        AppState& s = state();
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
            callHook(m_services.AutoConnection);
        line = 7;
        m_firing = false;
        if (s.AlarmStopped || m_stops != stopsBefore) {
            s.AlarmStopped = false;
            RefireGuard::raise(s, 60);
            // That stop armed the resume before the guard was up, for this very minute.
            callHook(m_services.SetTimer4NextAlarm);
        } else {
            RefireGuard::raise(s, 65);
        }
    });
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
        const int slot = checkedSlot(s.CurrentSlot, line);
        line = 2;
        m_sound.UnMute();
        line = 3;
        s.ListeMP3.clear();
        line = 4;
        const qint32 volume = s.record.volume[slot];
        if (s.record.fadeInOn[slot] == 1) {
            s.FadeInStopped = false;
            s.FadeVolume = 12 * int(std::floor(volume / 60.0));
            m_sound.AjusterVolume(s.FadeVolume);
            CheckFadeIn();
        } else {
            m_sound.AjusterVolume(volume);
        }
        line = 6;
        s.AlarmStopped = false;
        line = 7;
        SaveLog(QStringLiteral("------ Passed in StarterAlarme"));
        line = 8;
        s.settings.Dal = 6;
        line = 9;
        s.SecurityBeepArmed = true;
        s.TSLS = 0;
        s.TSLSMax = int(settingNumber(s.settings.VarSecDelay) * 60);
        line = 10;
        s.SnoozeActive = false;
        line = 11;
        StartAS();
        line = 12;
        if (!silent) {
            s.AlarmState = 1;
            m_sound.Jouer();
        }
        line = 13;
        ui().showMainWindow();
        ui().processEvents();
    });
    followRinging();
}

void AlarmEngine::StartAS()
{
    AppState& s = state();
    if (s.record.autoSnoozeOn != 1)
        return;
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

// ---------------------------------------------------------------------------------------------
// Ringing tick

void AlarmEngine::TimerAlarme_Timer()
{
    // A second start of the program left a note asking this instance to come to the front.
    const QString showFile = ProgramFolder::file(QStringLiteral("show.txt"));
    if (QFile::exists(showFile)) {
        QFile::remove(showFile);
        ui().showMainWindow();
    }

    trapped(QStringLiteral("TimerAlarme_Timer"), [this](int& line) {
        AppState& s = state();
        const QDateTime now = nowWholeSeconds();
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
            s.SkipNextMessage = true;
            SnoozerAlarme();
        }

        line = 4;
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
            s.NextTrackSwitch = now.addSecs(900);
            m_sound.CDRandomJouer();
        }

        line = 6;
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
            s.SleepMusicActive = false;
            StopperAlarme();
            m_sound.AjusterVolume(s.record.volume[4]);
            if (s.record.sleepStandbyAfter == 1)
                callHook(m_services.PrepareStandBy, false, true);
        }

        line = 12;
        if (s.SleepMusicActive && s.SleepFadeStart.isValid() && fadeEnd.isValid()
            && wholeSecondsBetween(s.SleepFadeStart, now) > 0 && wholeSecondsBetween(now, fadeEnd) > 0) {
            s.SleepFadeState = QStringLiteral("fadingout");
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

bool AlarmEngine::needsSecondTicks() const
{
    const AppState& s = state();
    const int slot = s.CurrentSlot == kSilentReminderSlot ? 2 : s.CurrentSlot;
    const bool fading = slot >= 0 && slot < kSlotCount && !s.FadeInStopped && s.record.fadeInOn[slot] == 1
        && s.FadeVolume > 0 && s.FadeVolume != s.settings.Volume;
    const bool mayBeep = s.SecurityBeepArmed && s.settings.SorteDAlarmeVar == 3
        && settingNumber(s.settings.VarUseSecurity) > 0;
    return s.AlarmState != 0 || s.SleepMusicActive || s.ReplayRequested || s.ReplayCountdown > 0
        || s.CDPlaying || fading || mayBeep;
}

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

// ---------------------------------------------------------------------------------------------
// Snooze, stop, play button, sleep music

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
    stop(false);
}

void AlarmEngine::stopGivingWayToWakeUp()
{
    stop(true);
}

void AlarmEngine::stop(bool wakeUpCarriesOn)
{
    trapped(QStringLiteral("StopperAlarme"), [this, wakeUpCarriesOn](int& line) {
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
            callHook(m_services.holdAwakeForAlarm, false);
        }
        callHook(m_services.ResetTimer);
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
        callHook(m_services.SetTimer4NextAlarm);
        line = 9;
        callHook(m_services.ClasserRems);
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
        callHook(m_services.declareSystemInUse);
        m_sound.JouerUnSilence();
    }
}

void AlarmEngine::TestSSaver()
{
    trapped(QStringLiteral("TestSSaver"), [this](int& line) {
        line = 1;
        const QString secure = m_services.screenSaverIsSecure ? m_services.screenSaverIsSecure() : QString();
        line = 2;
        if (secure == QLatin1String("1"))
            callHook(m_services.showScreenSaverAlert);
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

void StarterAlarme(int altype)
{
    if (AlarmEngine* e = AlarmEngine::current())
        e->StarterAlarme(altype);
}

void StopperAlarme()
{
    if (AlarmEngine* e = AlarmEngine::current())
        e->StopperAlarme();
}

void SnoozerAlarme()
{
    if (AlarmEngine* e = AlarmEngine::current())
        e->SnoozerAlarme();
}

void JouerAlarme()
{
    if (AlarmEngine* e = AlarmEngine::current())
        e->JouerAlarme();
}
