// When the idle program lets go of its sound pipeline and when it warms it again.
#include "shell/sound_readiness.h"

#include "core/app_state.h"
#include "reminders/reminder_line.h"
#include "support/fake_clock.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

QString reminderAt(const QString& due)
{
    return QStringLiteral("#M April #D ") + due + QStringLiteral(" #L ")
        + ReminderLine::escapeText(QStringLiteral("call"))
        + QStringLiteral(" #H 9 #S 00 #S 0 #T regular #O 0 #Y 2026 #X  #F ");
}

class SoundReadinessTest : public ::testing::Test {
protected:
    void SetUp() override { AppState::reset(); }
    void TearDown() override { AppState::reset(); }
    TempProgramFolder folder; // for the log
    FakeClock clock { QDateTime(QDate(2026, 3, 12), QTime(6, 58, 0), QTimeZone("Europe/Berlin")) };
};

TEST_F(SoundReadinessTest, TheSoundIsNeededFromTheMinuteBeforeAnythingIsDue)
{
    struct Case {
        const char* what;
        QTime now;
        int alarmState;
        QVariant expected; // the armed wake-up time
        int countdown;
        QString reminderDue;
        bool needed;
    };
    const QDateTime seven(QDate(2026, 3, 12), QTime(7, 0), clock.zone());
    const std::vector<Case> cases = {
        { "nothing armed, nothing due", QTime(6, 58), 0, QString(), -1, {}, false },
        { "wake-up in two minutes", QTime(6, 58), 0, seven, -1, {}, false },
        { "wake-up at the next minute", QTime(6, 59), 0, seven, -1, {}, true },
        { "wake-up minute, not rung yet", QTime(7, 0, 30), 0, seven, -1, {}, true },
        { "wake-up long past", QTime(7, 2), 0, seven, -1, {}, false },
        { "ringing", QTime(6, 0), 1, QString(), -1, {}, true },
        { "snoozed", QTime(6, 0), 2, QString(), -1, {}, true },
        { "countdown ends in 90 s", QTime(6, 0), 0, QString(), 90, {}, true },
        { "countdown ends in 91 s", QTime(6, 0), 0, QString(), 91, {}, false },
        { "reminder in two minutes", QTime(6, 58), 0, QString(), -1, QStringLiteral("2026-03-12 7:00:00 AM"),
            false },
        { "reminder at the next minute", QTime(6, 59), 0, QString(), -1,
            QStringLiteral("2026-03-12 7:00:00 AM"), true },
        { "reminder in 90 s", QTime(6, 58, 30), 0, QString(), -1, QStringLiteral("2026-03-12 7:00:00 AM"),
            true },
        { "reminder passed", QTime(7, 5), 0, QString(), -1, QStringLiteral("2026-03-12 7:00:00 AM"), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppState& s = AppState::instance();
        s.AlarmState = c.alarmState;
        s.ExpectedAlarmTime = c.expected;
        s.AlSetRem = c.reminderDue.isEmpty() ? QStringList() : QStringList { reminderAt(c.reminderDue) };
        const QDateTime now(QDate(2026, 3, 12), c.now, clock.zone());
        std::vector<ReminderTiming> reminders;
        for (const QString& line : s.AlSetRem)
            reminders.push_back(reminderTiming(line));
        EXPECT_EQ(soundNeededSoon(s, now, c.countdown, reminders), c.needed);
    }
}

// The player as the readiness sees it: what it was asked to do.
struct RecordingPlayer {
    bool released = false;
    bool busy = false;
    int warms = 0;
    int releases = 0;
    bool mixerHeld = false;
    int mixerHolds = 0; // from not held to held
    int mixerReleases = 0;
    SoundReadiness::Player calls()
    {
        return {
            [this] {
                if (busy || released)
                    return false;
                released = true;
                ++releases;
                return true;
            },
            [this] { return released; },
            [this] {
                released = false;
                ++warms;
            },
            [this] {
                if (!mixerHeld)
                    ++mixerHolds;
                mixerHeld = true;
            },
            [this] {
                if (mixerHeld)
                    ++mixerReleases;
                mixerHeld = false;
            },
        };
    }
};

TEST_F(SoundReadinessTest, AnIdleNightLetsGoOnceAndWarmsOnceBeforeTheWakeUp)
{
    RecordingPlayer player;
    int countdown = -1;
    SoundReadiness readiness(player.calls(), [&countdown] { return countdown; });
    AppState& s = AppState::instance();
    s.ExpectedAlarmTime = QDateTime(QDate(2026, 3, 12), QTime(7, 0), clock.zone());

    // The start's warm-up still plays at the first tick: kept.
    clock.set(QDateTime(QDate(2026, 3, 11), QTime(23, 0), clock.zone()));
    player.busy = true;
    readiness.review();
    EXPECT_EQ(player.releases, 0);
    EXPECT_FALSE(player.mixerHeld) << "the mixer is held while nothing is due";
    player.busy = false;

    // The night, minute by minute, up to the ring; the mixer is not held in the idle hours.
    const QDateTime wakeUp = s.ExpectedAlarmTime.toDateTime();
    for (QDateTime t = clock.now(); t < wakeUp; t = t.addSecs(60)) {
        clock.set(t);
        readiness.review();
        if (t.secsTo(wakeUp) > 90) {
            ASSERT_FALSE(player.mixerHeld) << t.toString().toStdString();
        }
    }
    EXPECT_EQ(player.releases, 1);
    EXPECT_EQ(player.warms, 1);
    EXPECT_FALSE(player.released) << "not ready at the wake-up minute";
    EXPECT_TRUE(player.mixerHeld) << "the mixer is not held at the wake-up minute";
    EXPECT_EQ(player.mixerHolds, 1);
    EXPECT_EQ(player.mixerReleases, 0);

    // It rings and is stopped; the next wake-up is tomorrow.
    s.AlarmState = 1;
    clock.advance(60);
    readiness.review();
    s.AlarmState = 0;
    s.ExpectedAlarmTime = QDateTime(QDate(2026, 3, 13), QTime(7, 0), clock.zone());
    clock.advance(60);
    EXPECT_TRUE(player.mixerHeld) << "the mixer was let go while ringing";
    readiness.review();
    EXPECT_EQ(player.releases, 2);
    EXPECT_FALSE(player.mixerHeld) << "the mixer is still held after the ring";
    EXPECT_EQ(player.mixerReleases, 1);

    // A countdown set meanwhile warms it in its last ninety seconds.
    countdown = 300;
    readiness.review();
    EXPECT_TRUE(player.released);
    EXPECT_FALSE(player.mixerHeld);
    countdown = 90;
    readiness.review();
    EXPECT_EQ(player.warms, 2);
    EXPECT_FALSE(player.released);
    EXPECT_TRUE(player.mixerHeld);
    EXPECT_EQ(player.mixerHolds, 2);
}

// The readiness keeps the reminders' timings between reviews: a line changed in place (same
// count, other due time) counts at the next review.
TEST_F(SoundReadinessTest, AReminderChangedBetweenReviewsCountsAtTheNextOne)
{
    RecordingPlayer player;
    SoundReadiness readiness(player.calls(), [] { return -1; });
    AppState& s = AppState::instance();
    clock.set(QDateTime(QDate(2026, 3, 12), QTime(6, 59), clock.zone()));
    s.AlSetRem = QStringList { reminderAt(QStringLiteral("2026-03-12 9:00:00 AM")) };
    readiness.review();
    ASSERT_TRUE(player.released);
    s.AlSetRem[0] = reminderAt(QStringLiteral("2026-03-12 7:00:00 AM"));
    readiness.review();
    EXPECT_FALSE(player.released) << "the reminder moved to the next minute did not warm the pipeline";
    EXPECT_TRUE(player.mixerHeld);
    s.AlSetRem.clear();
    readiness.review();
    EXPECT_TRUE(player.released) << "the reminder taken out still keeps the pipeline";
}

// The mixer follows the need alone: a pipeline still busy (a sound the user started) keeps its
// stream, but the mixer is let go all the same; and a hold that failed is asked for again.
TEST_F(SoundReadinessTest, TheMixerIsHeldExactlyWhileTheSoundIsNeeded)
{
    RecordingPlayer player;
    int holdsAsked = 0;
    SoundReadiness::Player calls = player.calls();
    const auto hold = calls.holdMixer;
    calls.holdMixer = [&holdsAsked, hold] {
        ++holdsAsked;
        hold();
    };
    int countdown = 60;
    SoundReadiness readiness(calls, [&countdown] { return countdown; });

    readiness.review();
    readiness.review();
    EXPECT_TRUE(player.mixerHeld);
    EXPECT_EQ(holdsAsked, 2) << "a hold is not asked for again while the sound is needed";

    countdown = -1;
    player.busy = true;
    readiness.review();
    EXPECT_FALSE(player.released) << "a busy pipeline was let go";
    EXPECT_FALSE(player.mixerHeld) << "the mixer is held while nothing is due";
    readiness.review();
    EXPECT_EQ(player.mixerReleases, 1);
    EXPECT_EQ(holdsAsked, 2);
}

} // namespace
