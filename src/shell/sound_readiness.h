#pragma once

#include "reminders/reminder_list.h"

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <vector>

struct AppState;

// Whether something may ring within about a minute and a half, so the sound must be ready: an
// alarm ringing or snoozed, the wake-up time (while the alarm is armed), a reminder's time, or
// the countdown's end. countdownSecondsLeft is below 0 when no countdown runs; reminders are
// the timings of the reminder lines (state.AlSetRem).
bool soundNeededSoon(const AppState& state, const QDateTime& now, int countdownSecondsLeft,
    const std::vector<ReminderTiming>& reminders);

// Keeps the media pipeline ready only while it may be needed: an idle alarm clock lets go of
// its sound-server stream, and a minute before anything is due the silent file warms the
// pipeline again, so that the ring starts as fast as after the start. The system's mixer is kept
// open over the same time. review() runs after each scheduler tick, whenever the clock jumps, and
// once the start's warm-up has played.
class SoundReadiness {
public:
    struct Player {
        // Lets go of the pipeline (and of the clicks' stream); false when it is in use or there
        // was nothing to let go of.
        std::function<bool()> release;
        std::function<bool()> isReleased;
        // Starts the silent file, which builds the pipeline.
        std::function<void()> warm;
        // Keeps the system's mixer open, so that the ring's volume and mute writes find it
        // ready; asked again at every review while the sound is needed (an open that failed is
        // tried again). Neither waits.
        std::function<void()> holdMixer;
        std::function<void()> releaseMixer;
    };

    SoundReadiness(Player player, std::function<int()> countdownSecondsLeft);

    void review();

private:
    // The timings of the reminder lines, read again when the lines change.
    const std::vector<ReminderTiming>& reminderTimings(const QStringList& lines);

    Player m_player;
    std::function<int()> m_countdownSecondsLeft;
    bool m_mixerHeld = false;
    QStringList m_timedLines;
    std::vector<ReminderTiming> m_timings;
};
