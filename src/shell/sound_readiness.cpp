#include "shell/sound_readiness.h"

#include "core/app_state.h"
#include "core/logging.h"
#include "platform/clock.h"
#include "reminders/reminder_list.h"

#include <utility>

namespace {

// The scheduler looks once a minute: what is due before its next look, and a little more, is
// made ready at this look.
constexpr qint64 kLeadSeconds = 90;

} // namespace

bool soundNeededSoon(const AppState& state, const QDateTime& now, int countdownSecondsLeft)
{
    if (state.AlarmState != 0)
        return true;
    if (countdownSecondsLeft >= 0 && countdownSecondsLeft <= kLeadSeconds)
        return true;
    if (state.ExpectedAlarmTime.typeId() == QMetaType::QDateTime) {
        const qint64 left = now.secsTo(state.ExpectedAlarmTime.toDateTime());
        // A little behind too: the wake-up minute itself, until the alarm has rung.
        if (left >= -60 && left <= kLeadSeconds)
            return true;
    }
    for (const QString& line : state.AlSetRem) {
        const qint64 minutes = EstimerRem(line, now);
        if (minutes >= 0 && minutes * 60 - now.time().second() <= kLeadSeconds)
            return true;
    }
    return false;
}

SoundReadiness::SoundReadiness(Player player, std::function<int()> countdownSecondsLeft)
    : m_player(std::move(player))
    , m_countdownSecondsLeft(std::move(countdownSecondsLeft))
{
}

void SoundReadiness::review()
{
    const int countdown = m_countdownSecondsLeft ? m_countdownSecondsLeft() : -1;
    const bool needed = soundNeededSoon(AppState::instance(), Clock::instance().now(), countdown);
    if (needed) {
        m_player.holdMixer();
        m_mixerHeld = true;
    } else if (m_mixerHeld) {
        m_player.releaseMixer();
        m_mixerHeld = false;
    }
    if (needed && m_player.isReleased()) {
        TSlog(QStringLiteral("Sound pipeline warmed for what is due"));
        m_player.warm();
    } else if (!needed && m_player.release()) {
        TSlog(QStringLiteral("Sound pipeline let go while nothing is due"));
    }
}
