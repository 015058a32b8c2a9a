/*
 * Builds the alarm engine and keeps a pointer to the one built last, so that code holding no
 * reference to it can start, stop, snooze or play the alarm. The free functions at the end look
 * that pointer up on each call and do nothing when it is null. The scheduler's starting values go
 * into the shared AppState, and the ringing state kept there decides whether the space bar is
 * sampled.
 */
#include "alarm/alarm_engine.h"

#include "alarm/alarm_engine_parts.h"
#include "alarm/alarm_sound.h"
#include "alarm/refire_guard.h"
#include "core/app_state.h"
#include "platform/clock.h"

using namespace AlarmParts;

namespace {

AlarmEngine* g_current = nullptr;

} // namespace

AlarmEngine::AlarmEngine(AlarmSound& sound, AlarmHost& host, ReminderSchedule& reminders, KeyState* keys,
    QuestionWindow* questionWindow)
    : m_sound(sound)
    , m_host(host)
    , m_reminders(reminders)
    , m_keys(keys)
    , m_question(questionWindow)
    , m_keySampler(keys)
{
    g_current = this;
}

AlarmEngine::~AlarmEngine()
{
    // An older engine that goes away must not unhook a newer one that has taken its place.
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
    // No minute has the number -1, so the first tick sees the current one as new.
    s.LastMinuteHandled = -1;
    s.RefireGuard = 0;
    s.RefireGuardFor = QDateTime();
    s.RefireGuardCounted = QDateTime();
    s.SleepFadeEnd = -1;
    s.CountdownSeconds = -1;
}

void AlarmEngine::followRinging()
{
    // Needs a call after AlarmState changes, because sampling follows the value only as it is read
    // here.
    m_keySampler.follow(state().AlarmState == 1);
    m_host.secondTicksChanged();
}

bool AlarmEngine::slotIsCd(int slot) const
{
    // slotKind drops trailing blanks, so a padded kind still matches. It reads slot 2 for a silent
    // reminder and throws AppError for a slot out of range.
    const QString kind = slotKind(slot);
    return kind == kStartMusicCd || kind == kRandomCd;
}

QString MsgBoxOptOutText(const QString& prompt)
{
    return prompt + QStringLiteral("\n\n")
        + QStringLiteral("* Click \"cancel\" if you don't want to see that message again. (not recommended)");
}

QString AlarmEngine::missedAlarmText() const
{
    return QStringLiteral(
               "An alarm didn't ring as expected. This is generally due to Windows blocking programs "
               "(including Solvane) from working due to an unavailable internet connection or requesting a "
               "password to log back in after having used sleep mode. If you used sleep mode, did you read "
               "the Sleep Mode Checklist?")
        + (m_host.supportAddress().isEmpty()
                ? QString()
                : QStringLiteral(" If that doesn't solve your problem, please contact us at ")
                    + m_host.supportAddress() + QStringLiteral(". You WILL get a response."));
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
