/*
 * Joins the alarm engine to a real Standby, with a timer that just records, and checks two things:
 * which wake-up the resume is armed for when an alarm is stopped, and how long the computer is
 * held awake after a resume. A stop reaches the timer through the host's armResume hook, which
 * calls SetTimer4NextAlarm. The tests set the clock first, then start the program and let it run
 * second by second, because the engine notices a resume by a jump between its ticks.
 */
#include "alarm_fixture.h"

#include "alarm/standby.h"
#include "platform/power.h"

#include <QList>

namespace {

class RecordingResumeTimer final : public ResumeTimer {
public:
    bool supported(QString*) override { return true; }
    bool arm(const QDateTime& dueUtc, QString*) override
    {
        arms.append(dueUtc);
        return true;
    }
    void disarm() override { }
    QList<QDateTime> arms;
};

// The alarm scenario with the real resume arming behind the engine's stop.
class ResumeAfterStop : public AlarmScenario {
protected:
    ResumeAfterStop()
    {
        host.standby = &standby;
        host.armResume = [this] { standby.SetTimer4NextAlarm(); };
    }

    RecordingResumeTimer timer;
    ScheduleStandbyHost standbyHost;
    QuietPowerService noSuspend;
    // Declared last because it is built from the three members above it.
    Standby standby { standbyHost, noSuspend, timer };
};

TEST_F(ResumeAfterStop, StopArmsTheNextWakeUpNotTheOneThatJustRang)
{
    struct Case {
        const char* name;
        std::function<void()> settings;
        int stopAfterSeconds; // after the 7:00 firing on Monday 12 January
        QDateTime resume; // local
    };
    // A stop at 7:00:40 is the hard case: the current minute normally still counts as ahead, so
    // without special care the resume would be armed for the alarm that has just rung. The
    // expected times are two minutes before the next one, such as 6:28 for Tuesday at 6:30.
    const Case cases[] = {
        { "daily, stopped inside the wake-up minute", [] {}, 40, at(2026, 1, 13, 6, 58) },
        { "daily, stopped at the last second of the minute", [] {}, 59, at(2026, 1, 13, 6, 58) },
        { "daily, stopped a few minutes later", [] {}, 300, at(2026, 1, 13, 6, 58) },
        { "weekly, Tuesday earlier", [] { setWeekly(3, 6, 30); }, 40, at(2026, 1, 13, 6, 28) },
        { "weekly, Tuesday off, Wednesday later",
            [] {
                // Day 3 is Tuesday, switched off here, and day 4 is Wednesday, so the search must
                // pass over a day: 8:15 gives 8:13.
                setWeekly(3, 7, 0, false);
                setWeekly(4, 8, 15);
            },
            40, at(2026, 1, 14, 8, 13) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the weekly times that an earlier row may have set.
        loadDefaultSettings();
        c.settings();
        clock.set(at(2026, 1, 12, 6, 59, 30));
        startProgram();
        runUntil(at(2026, 1, 12, 7, 0, 0));
        ASSERT_EQ(AppState::instance().AlarmState, 1);
        runSeconds(c.stopAfterSeconds);
        // Drops what was armed before the stop, so that the size check sees the stop's own arming.
        timer.arms.clear();
        engine->StopperAlarme();
        ASSERT_EQ(timer.arms.size(), 1);
        EXPECT_EQ(timer.arms.first(), c.resume.toUTC())
            << timer.arms.first().toString(Qt::ISODate).toStdString();
        EXPECT_GT(standby.armedResumeUtc(), clock.now());
    }
}

TEST_F(ResumeAfterStop, AStopWhileTheFiringRunsArmsTheNextWakeUp)
{
    // Stopped while the newspapers open, before the firing has put its guard up.
    duringConnection = [this] { engine->StopperAlarme(); };
    clock.set(at(2026, 1, 12, 6, 59, 50));
    startProgram();
    runUntil(at(2026, 1, 12, 7, 0, 1));
    ASSERT_EQ(firings().size(), 1);
    ASSERT_FALSE(timer.arms.isEmpty());
    // The last arming is the one that counts, whatever was armed earlier in the firing.
    EXPECT_EQ(timer.arms.last(), at(2026, 1, 13, 6, 58).toUTC());
    EXPECT_EQ(standby.armedResumeUtc(), at(2026, 1, 13, 6, 58).toUTC());
}

TEST_F(ResumeAfterStop, TheWakeUpMinuteItselfStillCountsBeforeItRings)
{
    // Armed by hand at 7:00:20 before the scheduler's minute came round (a restart inside the
    // minute): that minute's alarm is still ahead and the resume goes for it.
    clock.set(at(2026, 1, 12, 7, 0, 20));
    AlarmEngine::resetSchedulerForStart();
    DisplayWUPTime();
    EXPECT_EQ(GetTargTime(), at(2026, 1, 12, 7, 0));
}

// A night in standby: the program runs at 23:00 with the resume armed for 6:58, as a confirmed
// standby leaves it, and the computer then wakes at some time.
class NightInStandby : public ResumeAfterStop {
protected:
    // Lets the program tick for five seconds before the clock jumps. The jump is then a gap
    // between two ticks, and the one second run after it is where the engine can notice the wake.
    void sleepUntil(const QDateTime& wake)
    {
        clock.set(at(2026, 1, 11, 23, 0));
        startProgram();
        ASSERT_TRUE(standby.SetTimer4NextAlarm());
        runSeconds(5);
        clock.set(wake);
        runSeconds(1);
    }
    QList<bool>& holds = host.holds;
};

TEST_F(NightInStandby, OnlyTheResumeTimersWakeHoldsTheComputerAwake)
{
    struct Case {
        const char* name;
        std::function<void()> settings;
        QDateTime wake;
        bool held;
    };
    AppState& s = AppState::instance();
    // The resume is due at 6:58. A wake at 6:59:30 is 90 seconds late and still taken for the
    // timer's; 3:10 lies before the due time and 9:30 hours after it.
    const Case cases[] = {
        { "woken by the resume timer", [] {}, at(2026, 1, 12, 6, 58, 0), true },
        { "the wake noticed a little late", [] {}, at(2026, 1, 12, 6, 59, 30), true },
        { "woken by hand in the night", [] {}, at(2026, 1, 12, 3, 10, 0), false },
        { "woken by hand long after the alarm", [] {}, at(2026, 1, 12, 9, 30, 0), false },
        { "the alarm is off", [&s] { s.record.AlarmOn = 0; }, at(2026, 1, 12, 6, 58, 0), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadDefaultSettings();
        c.settings();
        holds.clear();
        sleepUntil(c.wake);
        EXPECT_EQ(holds, c.held ? QList<bool> { true } : QList<bool> {});
    }
}

TEST_F(NightInStandby, TheHoldLastsUntilTheWakeUpAlarmIsStopped)
{
    sleepUntil(at(2026, 1, 12, 6, 58, 0));
    ASSERT_EQ(holds, QList<bool> { true });

    // A reminder rung and stopped before the wake-up does not end it.
    engine->StarterAlarme(2);
    // Alarm 2 is the reminder. Its stop must not release a hold that was put up for the wake-up.
    runSeconds(5);
    engine->StopperAlarme();
    runUntil(at(2026, 1, 12, 7, 0, 5));
    ASSERT_EQ(firings().size(), 1);
    engine->SnoozerAlarme();
    runUntil(at(2026, 1, 12, 7, 6, 0));
    EXPECT_EQ(holds, QList<bool> { true });

    engine->StopperAlarme();
    // The inner parentheses keep the macro from splitting its arguments at the comma in the
    // braces.
    EXPECT_EQ(holds, (QList<bool> { true, false }));
    // Runs on for most of an hour to show that the release is not repeated and no new hold
    // follows.
    runUntil(at(2026, 1, 12, 8, 0, 0));
    EXPECT_EQ(holds, (QList<bool> { true, false }));
}

TEST_F(NightInStandby, TheHoldEndsWhenThatMorningsAlarmDoesNotRing)
{
    struct Case {
        const char* name;
        std::function<void()> afterTheWake;
    };
    AppState& s = AppState::instance();
    const Case cases[] = {
        { "the alarm switched off after the wake",
            [this, &s] {
                s.record.AlarmOn = 0;
                DisplayWUPTime();
                runUntil(at(2026, 1, 12, 7, 0, 30));
            } },
        { "the wake-up minute went by without a tick",
            [this] {
                runUntil(at(2026, 1, 12, 6, 59, 58));
                // Goes from 6:59:58 to 7:01:08, so no tick falls within the minute of 7:00 and the
                // alarm cannot ring.
                skipSeconds(70);
                runSeconds(1);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadDefaultSettings();
        holds.clear();
        sleepUntil(at(2026, 1, 12, 6, 58, 0));
        ASSERT_EQ(holds, QList<bool> { true });
        c.afterTheWake();
        EXPECT_TRUE(firings().isEmpty());
        // (A wake-up minute without a tick is a gap, seen as one more resume.)
        EXPECT_FALSE(holds.last()) << "still kept awake for an alarm that did not ring";
    }
}

TEST_F(NightInStandby, AStopBeforeTheQuestionIsAnsweredKeepsTheHold)
{
    // With this set, a stop first asks a question, and the alarm rings on until QuestionAnswered
    // is true. The hold must follow the ringing and not the first attempt to stop it.
    AppState::instance().record.ForceStr = 1;
    sleepUntil(at(2026, 1, 12, 6, 58, 0));
    runUntil(at(2026, 1, 12, 7, 0, 5));
    engine->StopperAlarme(); // asks the question; the alarm rings on
    EXPECT_EQ(holds, QList<bool> { true });
    AppState::instance().QuestionAnswered = true;
    engine->StopperAlarme();
    EXPECT_EQ(holds, (QList<bool> { true, false }));
}

} // namespace
