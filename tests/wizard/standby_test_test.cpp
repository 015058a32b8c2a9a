// The wizard's standby test on the fake clock: the resume timer is armed three minutes ahead, the
// main window's countdown tick asks for the suspend, and the gap between two watcher ticks gives
// the verdict.
#include "wizard/standby_test.h"

#include "alarm/standby.h"
#include "core/app_state.h"
#include "platform/power.h"
#include "platform/resume_timer.h"
#include "support/fake_clock.h"
#include "support/quiet_alarm_host.h"
#include "support/temp_program_folder.h"
#include "wizard/wizard_steps.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

// Records each wake time it is asked for; with works set to false it refuses, like a machine that
// cannot be woken.
class FakeResumeTimer final : public ResumeTimer {
public:
    bool supported(QString*) override { return works; }
    bool arm(const QDateTime& dueUtc, QString* error) override
    {
        if (!works) {
            // Callers may pass null when they do not want the reason.
            if (error)
                *error = QStringLiteral("no way to wake this machine");
            return false;
        }
        arms.append(dueUtc);
        return true;
    }
    void disarm() override { }
    bool works = true;
    QList<QDateTime> arms;
};

// suspend() only counts. The sleep itself is imitated by moving the fake clock between two watcher
// ticks.
class FakePower final : public PowerService {
public:
    bool canSuspend() override { return true; }
    bool suspend(QString*) override
    {
        ++suspends;
        return true;
    }
    void declareSystemInUse() override { }
    void setKeepAwake(bool) override { }
    void holdAwakeForAlarm(bool) override { }
    int suspends = 0;
};

// Keeps the verdicts in order in steps. A notice's follow-up runs inside the call, so a test goes
// on without an event loop.
class RecordingHost final : public StandbyTestHost {
public:
    void playDefaultSound() override { ++sounds; }
    void revive() override { ++revives; }
    void showWizard() override { ++shown; }
    void showNotice(const QString& text, std::function<void()> afterOk) override
    {
        notices << text;
        if (afterOk)
            afterOk();
    }
    void stepDecided(const QString& step) override { steps << step; }
    int sounds = 0, revives = 0, shown = 0;
    QStringList notices, steps;
};

class StandbyTestRun : public ::testing::Test {
protected:
    // The click, then the main window's countdown tick that asks for the suspend.
    void startAndSuspend()
    {
        test.TestStandby_Click();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(test.running());
        clock.advance(1);
        standby.TimerSetTimer_Timer();
        // This watcher tick comes after the suspend request and is the point from which the next
        // tick measures the gap.
        test.TimerSetup_Timer();
    }

    TempProgramFolder folder;
    FakeClock clock { QDateTime(QDate(2026, 3, 10), QTime(22, 15, 0), QTimeZone("Europe/Berlin")) };
    FakeResumeTimer timer;
    FakePower power;
    QuietStandbyHost standbyHost;
    // Declared after the clock, timer, power and host it works with, and before the StandbyTest
    // that uses it.
    Standby standby { standbyHost, power, timer };
    RecordingHost host;
    StandbyTest test { host, standby };
};

TEST_F(StandbyTestRun, ArmsThreeMinutesAheadAndAsksForTheSuspendOnTheNextCountdownTick)
{
    const QDateTime started = clock.nowUtc();
    startAndSuspend();
    // The wake time counts from the click, not from the suspend one second later: 180 seconds from
    // the click are 179 from the countdown tick.
    ASSERT_EQ(timer.arms.size(), 1);
    EXPECT_EQ(started.secsTo(timer.arms.first()), 180);
    EXPECT_EQ(power.suspends, 1);
    EXPECT_EQ(host.sounds, 1) << "the default sound plays first, as a check that sound works";
    ASSERT_EQ(host.notices.size(), 1);
    EXPECT_EQ(host.notices.first(), StandbyTest::ImportantNotice);
}

TEST_F(StandbyTestRun, TheGapOfTheSleepGivesTheVerdict)
{
    struct Case {
        int sleptSeconds;
        QString step;
        int revives;
    };
    // The values sit on both edges: 131 to 234 seconds asleep is a success, 130 is already too
    // early and 235 already too late. Only a success calls revive().
    const Case cases[] = {
        { 183, WizardSteps::YesPowerMan, 1 },
        { 131, WizardSteps::YesPowerMan, 1 },
        { 234, WizardSteps::YesPowerMan, 1 },
        { 235, WizardSteps::InstructionsStandby, 0 },
        { 240, WizardSteps::InstructionsStandby, 0 },
        { 130, WizardSteps::TooEarly, 0 },
        { 120, WizardSteps::TooEarly, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sleptSeconds);
        // Each case has its own host and test, so the counts start at zero, while the clock simply
        // runs on. The countdown tick is left out because the verdict depends on the gap alone.
        RecordingHost h;
        StandbyTest t(h, standby);
        t.TestStandby_Click();
        clock.advance(1);
        t.TimerSetup_Timer();
        clock.advance(c.sleptSeconds);
        t.TimerSetup_Timer();
        EXPECT_EQ(h.steps, QStringList { c.step });
        EXPECT_EQ(h.revives, c.revives);
        // The wizard comes back exactly once, whatever the verdict.
        EXPECT_EQ(h.shown, 1);
        EXPECT_FALSE(t.running());
    }
}

TEST_F(StandbyTestRun, NoSleepForTenTicksIsTheRefusal)
{
    startAndSuspend();
    // Ticks one second apart show no gap, so the test has to give up by itself. The bound of 20
    // ends the loop if it does not.
    for (int i = 0; i < 20 && test.running(); ++i) {
        clock.advance(1);
        test.TimerSetup_Timer();
    }
    EXPECT_FALSE(test.running());
    EXPECT_EQ(host.steps, QStringList { WizardSteps::S1 });
    EXPECT_TRUE(host.notices.contains(StandbyTest::RefusedNotice));
    EXPECT_EQ(AppState::instance().SuspendCountdown, 0) << "a refused test asks for no later suspend";
}

TEST_F(StandbyTestRun, ASleepAcrossMidnightIsMeasuredOnTheWallClock)
{
    clock.set(QDateTime(QDate(2026, 3, 10), QTime(23, 59, 0), QTimeZone("Europe/Berlin")));
    startAndSuspend();
    // The sleep runs from 23:59:01 to 00:02:05. Subtracting bare times of day would give a
    // negative gap here.
    clock.advance(184);
    test.TimerSetup_Timer();
    EXPECT_EQ(host.steps, QStringList { WizardSteps::YesPowerMan });
}

TEST_F(StandbyTestRun, ASleepAcrossTheDaylightSavingChangeCountsRealSeconds)
{
    // 2026-03-29 02:00 in Berlin is 03:00: the local clock jumps an hour, the sleep does not.
    clock.set(QDateTime(QDate(2026, 3, 29), QTime(1, 58, 30), QTimeZone("Europe/Berlin")));
    // Asleep from 01:58:31 to 03:01:36 on the local clock. Read off that clock the gap would be
    // 3785 seconds and far too late; the real 185 are a success.
    startAndSuspend();
    clock.advance(185);
    test.TimerSetup_Timer();
    EXPECT_EQ(host.steps, QStringList { WizardSteps::YesPowerMan });
}

TEST_F(StandbyTestRun, AResumeThatCannotBeArmedNeverSuspends)
{
    timer.works = false;
    test.TestStandby_Click();
    // These ticks would carry out a suspend still pending from the click. The step is decided
    // without a single watcher tick.
    for (int i = 0; i < 3; ++i) {
        clock.advance(1);
        standby.TimerSetTimer_Timer();
    }
    EXPECT_EQ(power.suspends, 0);
    EXPECT_EQ(host.steps, QStringList { WizardSteps::InstructionsStandby });
    EXPECT_FALSE(test.running());
}

}
