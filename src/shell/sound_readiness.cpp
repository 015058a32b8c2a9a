/*
 * Decides at each review whether a sound may be due shortly, and holds or lets go of the mixer and
 * the media pipeline to match. review gathers the countdown, the clock and the cached reminder
 * timings, soundNeededSoon judges them without changing anything, and the answer is passed on
 * through the Player callbacks.
 */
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

bool soundNeededSoon(const AppState& state, const QDateTime& now, int countdownSecondsLeft,
    const std::vector<ReminderTiming>& reminders)
{
    if (state.AlarmState != 0)
        return true;
    if (countdownSecondsLeft >= 0 && countdownSecondsLeft <= kLeadSeconds)
        return true;
    // The wake-up time counts only while the variant really holds a date and time; with any other
    // type this test is skipped.
    if (state.ExpectedAlarmTime.typeId() == QMetaType::QDateTime) {
        const qint64 left = now.secsTo(state.ExpectedAlarmTime.toDateTime());
        // A little behind too: the wake-up minute itself, until the alarm has rung.
        if (left >= -60 && left <= kLeadSeconds)
            return true;
    }
    for (const ReminderTiming& reminder : reminders) {
        const qint64 minutes = EstimerRem(reminder, now);
        // Whole minutes are counted from the start of the current one, hence the seconds taken
        // off: 2 minutes ahead gives 100 at second 20 (not yet) and 90 at second 30 (needed).
        if (minutes >= 0 && minutes * 60 - now.time().second() <= kLeadSeconds)
            return true;
    }
    return false;
}

// review calls the Player functions without testing them, so all must be set; only
// countdownSecondsLeft may be empty, which counts as no countdown.
SoundReadiness::SoundReadiness(Player player, std::function<int()> countdownSecondsLeft)
    : m_player(std::move(player))
    , m_countdownSecondsLeft(std::move(countdownSecondsLeft))
{
}

void SoundReadiness::review()
{
    const int countdown = m_countdownSecondsLeft ? m_countdownSecondsLeft() : -1;
    const AppState& state = AppState::instance();
    const bool needed
        = soundNeededSoon(state, Clock::instance().now(), countdown, reminderTimings(state.AlSetRem));
    if (needed) {
        m_player.holdMixer();
        m_mixerHeld = true;
    } else if (m_mixerHeld) {
        // m_mixerHeld limits this to one release for each period of need, whereas holdMixer is
        // repeated at every review.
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

const std::vector<ReminderTiming>& SoundReadiness::reminderTimings(const QStringList& lines)
{
    // Compares the text of the lines, so unchanged reminders are not parsed again. The returned
    // reference shows new contents after a later call with other lines.
    if (lines != m_timedLines) {
        m_timings.clear();
        m_timings.reserve(size_t(lines.size()));
        for (const QString& line : lines)
            m_timings.push_back(reminderTiming(line));
        m_timedLines = lines;
    }
    return m_timings;
}
