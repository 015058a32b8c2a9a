// The per-minute scheduler: reminders due, the wake-up alarm due, a sleep seen, the housekeeping minute.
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

using namespace AlarmParts;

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
        m_host.DisplayCurTime();
        line = 7;
        RefireGuard::countDown(s, Clock::instance().now());

        line = 8;
        // The reminders say which of theirs is due; each one they take off the pending list is
        // handed to the display window. The one behind it has moved into its position, which is
        // looked at again: several reminders due in one minute all ring in it.
        qsizetype from = 0;
        while (const std::optional<DueReminder> due = m_reminders.takeDue(from)) {
            from = due->position;
            if (s.record.AMakeVisible == 1)
                ui().showMainWindow();
            ui().processEvents();
            m_reminders.FireThis(due->line);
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
            if (s.FirstSetupRunning) {
                // The wizard stays in front: the system is in use, the main window comes with
                // the wizard's end.
                m_host.declareSystemInUse();
                s.AlarmStopped = true;
                m_sound.JouerUnSilence();
                return;
            }
            Revive();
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
            m_host.holdAwakeForAlarm(false);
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
        m_host.declareSystemInUse();
        line = 2;
        ui().showMainWindow();
    });
}

void AlarmEngine::holdAwakeAfterTimedResume(const QDateTime& now)
{
    // The resume timer is due two minutes before the wake-up; a wake well before it was the
    // user's, and one long after it is no longer for this alarm.
    constexpr qint64 kTimedResumeWindowSeconds = 600;
    constexpr qint64 kResumeLeadSeconds = 120;
    const QDateTime armed = m_host.armedResumeUtc();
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
    m_host.holdAwakeForAlarm(true);
}
