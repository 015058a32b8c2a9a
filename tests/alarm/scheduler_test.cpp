/*
 * Runs the alarm engine on a simulated clock through mornings, suspends, restarts and clock
 * changes, and checks when it rings, what it tells the user and what state it leaves. A test
 * writes its settings into the shared AppState, sets the clock, calls startProgram, then moves
 * time on in steps with runSeconds and runUntil or jumps it with clock.set. The rings come back
 * from firings() as exact times, and the user messages from the ui recorder. The reminder fixtures
 * put scripted rules in place through reminderSchedule(), so the test decides which line is due.
 * Tables that run several cases in one test have to clear what the case before left behind.
 */
#include "alarm_fixture.h"

#include "core/tagged_line.h"
#include "reminders/due_reminders.h"

namespace {

// The reminders' own rules of what is due, with the minutes until each line is due given by the
// test and the lines handed to the display window kept.
class ScriptedReminders final : public DueReminders {
public:
    // Calls straight into the test's function. Calling an empty std::function throws
    // std::bad_function_call, so the fixtures below fill both fields in their constructors, before
    // the program starts.
    qint64 EstimerRem(const QString& item) override { return estimate(item); }
    QStringList FiredRems() const override { return {}; }
    void FireThis(const QString& item) override { fire(item); }
    // Does nothing, so the list keeps the order the test wrote and a due line can be put at a
    // chosen position.
    void ClasserRems() override { }

    // Minutes until the line is due: 5 is still ahead, 0 is due now, -3 is three minutes late. The
    // fixtures answer 99999 for a line that is not to come due.
    std::function<qint64(const QString&)> estimate;
    std::function<void(const QString&)> fire;
};

class Scheduler : public AlarmScenario { };

TEST_F(Scheduler, DailyAlarmFiresAtItsMinuteAndAgainTheNextDay)
{
    clock.set(at(2026, 1, 12, 6, 58, 30));
    startProgram();
    // Stops one second short of 7:00, so the single second that follows must be the one that
    // rings.
    runUntil(at(2026, 1, 12, 6, 59, 59));
    EXPECT_TRUE(firings().isEmpty());
    runSeconds(1);
    ASSERT_EQ(firings().size(), 1);
    EXPECT_EQ(firings().at(0), at(2026, 1, 12, 7, 0));
    // Refers to the live state, so the checks after the stop read new values through the same
    // name.
    const AppState& s = AppState::instance();
    EXPECT_EQ(s.AlarmState, 1);
    EXPECT_EQ(s.RefireGuard, 65);
    EXPECT_EQ(s.CurrentSlot, 1);
    // A ring uses up the expected time. Were it left standing, the alarm could later be taken for
    // a missed one.
    EXPECT_FALSE(s.ExpectedAlarmTime.toDateTime().isValid());

    runSeconds(30);
    engine->StopperAlarme();
    EXPECT_EQ(s.AlarmState, 0);
    EXPECT_EQ(resumeArms, 1);
    EXPECT_TRUE(ui.scrollerHas(QStringLiteral("The alarm has been stopped")));

    runUntil(at(2026, 1, 13, 7, 0, 30));
    ASSERT_EQ(firings().size(), 2);
    EXPECT_EQ(firings().at(1), at(2026, 1, 13, 7, 0));
    EXPECT_TRUE(ui.optOut.isEmpty());
}

TEST_F(Scheduler, AlarmAfterMidnightFiresOnTheNextDay)
{
    setDailyTime(0, 30);
    clock.set(at(2026, 1, 12, 23, 50));
    startProgram();
    runUntil(at(2026, 1, 13, 0, 31));
    ASSERT_EQ(firings().size(), 1);
    EXPECT_EQ(firings().at(0), at(2026, 1, 13, 0, 30));
    EXPECT_TRUE(ui.optOut.isEmpty());
}

TEST_F(Scheduler, RefireGuardHoldsTheAlarmBackAfterAFiring)
{
    clock.set(at(2026, 1, 12, 6, 59));
    startProgram();
    runUntil(at(2026, 1, 12, 7, 0, 10));
    ASSERT_EQ(firings().size(), 1);
    engine->StopperAlarme();
    // The clock is set back over the wake-up minute: the guard holds the same alarm back, with
    // a note.
    clock.set(at(2026, 1, 12, 6, 58, 30));
    // Passes 7:00:00 a second time, with the guard still up from the first ring.
    runUntil(at(2026, 1, 12, 7, 0, 30));
    EXPECT_EQ(firings().size(), 1);
    EXPECT_TRUE(
        ui.scrollerHas(QStringLiteral("The alarm didn't ring because it's been less than 60 seconds")));
    // The guard counts handled minutes down to -10 and no further.
    runUntil(at(2026, 1, 12, 9, 0));
    // From 65 to -10 takes 75 handled minutes, and this run lasts about two hours, so a count
    // without a floor would have gone well below -10.
    EXPECT_EQ(AppState::instance().RefireGuard, -10);
}

TEST_F(Scheduler, StopDuringTheConnectionLeavesGuardSixty)
{
    // The stop comes from inside the firing sequence, so the sequence must notice it and not
    // finish as if the alarm were still wanted.
    duringConnection = [this] { engine->StopperAlarme(); };
    clock.set(at(2026, 1, 12, 6, 59, 50));
    startProgram();
    runUntil(at(2026, 1, 12, 7, 0, 1));
    ASSERT_EQ(firings().size(), 1);
    // An undisturbed firing leaves 65, as the first test shows; 60 tells that the stop was taken
    // into account.
    EXPECT_EQ(AppState::instance().RefireGuard, 60);
    EXPECT_FALSE(AppState::instance().AlarmStopped);
    EXPECT_EQ(AppState::instance().AlarmState, 0);
}

TEST_F(Scheduler, AStopDuringTheSequenceCountsAfterTheHousekeepingClearedTheFlag)
{
    // No play count can be -1, so the comparison at the end also fails if the hook was not run.
    int playsAfterStop = -1;
    duringConnection = [this, &playsAfterStop] {
        engine->StopperAlarme();
        // Taken right after the stop: a play counted later than this is an alarm that came back.
        playsAfterStop = sound.plays;
        // The 60-second tick comes while the connection runs on, which then starts the alarm
        // again (as it does when the dialer program is missing).
        engine->Timer2Minutes_Timer();
        // Must add no play, although the housekeeping tick just before it has already cleared the
        // stopped flag.
        engine->JouerAlarme();
    };
    clock.set(at(2026, 1, 12, 6, 59, 50));
    startProgram();
    runUntil(at(2026, 1, 12, 7, 0, 1));
    ASSERT_EQ(firings().size(), 1);
    EXPECT_EQ(sound.plays, playsAfterStop) << "rang again after the stop";
    EXPECT_EQ(AppState::instance().AlarmState, 0);
    EXPECT_EQ(AppState::instance().RefireGuard, 60);
    // An ordinary stop arms the resume once. Here the stop comes before the guard is raised, so a
    // second arming has to follow.
    EXPECT_EQ(resumeArms, 2) << "the resume was not armed again once the guard was up";
}

TEST_F(Scheduler, AlarmOffPostsOneAlertAndNoMissedNotice)
{
    AppState::instance().record.AlarmOn = 0;
    clock.set(at(2026, 1, 12, 6, 59));
    startProgram();
    runUntil(at(2026, 1, 12, 7, 0, 30));
    EXPECT_TRUE(firings().isEmpty());
    // The run covers thirty seconds of the wake-up minute, and the alert must still come once, not
    // with each tick.
    EXPECT_EQ(ui.scrollerCount(QStringLiteral("The alarm would have rung but it didn't")), 1);
    // The guard goes up as after a real ring, even though nothing rang.
    EXPECT_EQ(AppState::instance().RefireGuard, 65);
    // Nothing was due to ring, so nothing was missed.
    runUntil(at(2026, 1, 12, 7, 1, 30));
    EXPECT_TRUE(ui.optOut.isEmpty());
}

TEST_F(Scheduler, OnlyAnArmedAlarmCanBeMissed)
{
    struct Case {
        const char* name;
        std::function<void()> settings;
        int notices; // over three mornings, Monday to Wednesday
    };
    AppState& s = AppState::instance();
    const Case cases[] = {
        { "daily, alarm off", [&s] { s.record.AlarmOn = 0; }, 0 },
        // The notice empties the expected time, and in daily mode nothing sets it again until
        // the wake-up time is shown anew.
        { "daily, alarm on", [] {}, 1 },
        { "weekly, every day on", [] { AppState::instance().settings.vRingMode = 1; }, 3 },
        { "weekly, every day off",
            [] {
                // Weekdays count from 1 for Sunday to 7 for Saturday, so Monday is 2 and Tuesday
                // is 3.
                for (int d = 1; d <= 7; ++d)
                    setWeekly(d, 7, 0, false);
            },
            0 },
        { "weekly, Monday off", [] { setWeekly(2, 7, 0, false); }, 2 },
        { "weekly, Monday and Tuesday off",
            [] {
                setWeekly(2, 7, 0, false);
                setWeekly(3, 7, 0, false);
            },
            1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // AppState is not reset between these cases. The defaults, the stored answer, the open
        // flag and the recorded notices are therefore put back by hand, before the case applies
        // its own settings and the program starts.
        loadDefaultSettings();
        s.record.missedAlarmAnswer = 0;
        s.missedNoticeOpen = false;
        ui.optOut.clear();
        c.settings();
        // Started on Sunday evening; each morning the computer sleeps through the 7:00 wake-up
        // minute and is back at 7:20, and the user answers the notice with OK.
        clock.set(at(2026, 1, 11, 22, 0));
        startProgram();
        for (int day = 12; day <= 14; ++day) {
            // Lets the engine tick before the jump, so that it has a time to compare with; the 90
            // seconds after the jump are sure to cross into a new minute.
            runSeconds(30);
            clock.set(at(2026, 1, day, 7, 20));
            runSeconds(90);
            // A notice left open would still be open the next morning, so it is answered before
            // the next day begins.
            if (s.missedNoticeOpen)
                ui.pendingAnswer(1);
        }
        EXPECT_EQ(ui.optOut.size(), c.notices);
    }
}

TEST_F(Scheduler, MissedNoticeDoesNotStopTheTicks)
{
    // The computer slept through the 7:00 alarm and woke at 7:20.
    clock.set(at(2026, 1, 12, 6, 0));
    startProgram();
    runUntil(at(2026, 1, 12, 6, 30));
    clock.set(at(2026, 1, 12, 7, 20, 0));
    // One tick after the jump is enough for the notice to appear.
    runSeconds(1);
    ASSERT_EQ(ui.optOut.size(), 1);
    EXPECT_TRUE(ui.optOut.at(0).startsWith(QStringLiteral("An alarm didn't ring as expected.")));
    EXPECT_TRUE(
        ui.optOut.at(0).contains(QStringLiteral("contact us at help@example.org. You WILL get a response.")));
    EXPECT_TRUE(ui.optOut.at(0).endsWith(QStringLiteral(
        "\n\n* Click \"cancel\" if you don't want to see that message again. (not recommended)")));
    EXPECT_TRUE(firings().isEmpty());

    // Unanswered all day: the scheduler still runs and the next morning's alarm rings.
    setDailyTime(7, 0);
    runUntil(at(2026, 1, 13, 7, 0, 30));
    EXPECT_EQ(firings().size(), 1);
    // Still the notice from the day before: no second one was put up while it waited for its
    // answer.
    EXPECT_EQ(ui.optOut.size(), 1);

    // Answer 2 is the cancel button. It is kept in the record, and the next test starts from that
    // value.
    ui.pendingAnswer(2);
    EXPECT_EQ(AppState::instance().record.missedAlarmAnswer, 2);
    EXPECT_FALSE(AppState::instance().missedNoticeOpen);
}

TEST_F(Scheduler, AnsweredCancelTheNoticeNeverShowsAgain)
{
    AppState::instance().record.missedAlarmAnswer = 2;
    clock.set(at(2026, 1, 12, 6, 0));
    startProgram();
    runSeconds(5);
    clock.set(at(2026, 1, 12, 7, 20, 0));
    runSeconds(120);
    EXPECT_TRUE(ui.optOut.isEmpty());
}

TEST_F(Scheduler, SuspendAcrossMidnightIsSeenAndTheAlarmRings)
{
    clock.set(at(2026, 1, 12, 22, 59, 30));
    startProgram();
    // Ends at 23:00:10, so the 23:00 minute has been handled before the jump.
    runSeconds(40);
    const int shows = ui.mainWindowShows;
    // Suspended at 23:00, resumed at 6:58: the wall clock jumps in one tick.
    clock.set(at(2026, 1, 13, 6, 58, 0));
    // The two handlers are called by hand without moving the clock, so they meet the whole gap,
    // 23:00:10 to 6:58:00, in one step.
    engine->Timer1_Timer();
    engine->TimerAlarme_Timer();
    EXPECT_EQ(inUsePokes, 1);
    EXPECT_GT(ui.mainWindowShows, shows);
    runUntil(at(2026, 1, 13, 7, 0, 5));
    ASSERT_EQ(firings().size(), 1);
    EXPECT_EQ(firings().at(0), at(2026, 1, 13, 7, 0));
    EXPECT_EQ(inUsePokes, 1); // seen once only
}

TEST_F(Scheduler, SleepGapWhileTheWizardRunsSilencesAndWaits)
{
    clock.set(at(2026, 1, 12, 6, 0));
    startProgram();
    // Set after the start, so that it is the sleep gap that meets the running wizard.
    AppState::instance().FirstSetupRunning = true;
    const int shows = ui.mainWindowShows;
    clock.set(at(2026, 1, 12, 6, 10));
    engine->Timer1_Timer();
    EXPECT_TRUE(AppState::instance().AlarmStopped);
    EXPECT_EQ(sound.silences, 1);
    EXPECT_EQ(inUsePokes, 1);
    // The wizard stays in front: the main window comes with its end.
    EXPECT_EQ(ui.mainWindowShows, shows);
    // LastTickTime keeps its old value, so the next minute sees the gap again.
    clock.set(at(2026, 1, 12, 6, 11));
    engine->Timer1_Timer();
    EXPECT_EQ(sound.silences, 2);
    // Unlike in the test above, the same gap is reported again, because the old tick time was
    // kept.
    EXPECT_EQ(inUsePokes, 2);
}

TEST_F(Scheduler, NoFalseGapFromTheClockGoingBackAnHourInAutumn)
{
    clock.set(at(2026, 10, 25, 1, 50));
    startProgram();
    // Three elapsed hours and not a wall-clock target: 1:50 summer time plus 10800 seconds is 3:50
    // winter time, which takes the run through both hours that read 2:00 to 3:00.
    runUntil(clock.now().addSecs(3 * 3600));
    EXPECT_EQ(inUsePokes, 0);
}

TEST_F(Scheduler, RestartBeforeTheAlarmStartsFreshAndRings)
{
    clock.set(at(2026, 1, 12, 6, 50));
    startProgram();
    runSeconds(120);
    // The program ends and starts again at 6:55: a fresh state loaded from the settings.
    engine.reset();
    AppState::reset();
    loadDefaultSettings();
    AppState::instance().settings.DoCon = 1;
    clock.set(at(2026, 1, 12, 6, 55, 10));
    startProgram();
    // No time has run yet: the start itself handles the current minute. The next test rests on the
    // same rule.
    EXPECT_EQ(AppState::instance().LastMinuteHandled, 55);
    runUntil(at(2026, 1, 12, 7, 1));
    ASSERT_EQ(firings().size(), 1);
    EXPECT_EQ(firings().at(0), at(2026, 1, 12, 7, 0));
}

TEST_F(Scheduler, StartInsideTheWakeUpMinuteRingsAtOnce)
{
    clock.set(at(2026, 1, 12, 7, 0, 20));
    startProgram();
    ASSERT_EQ(firings().size(), 1);
    // The ring carries the moment of the start, 7:00:20, not the beginning of the minute.
    EXPECT_EQ(firings().at(0), at(2026, 1, 12, 7, 0, 20));
}

TEST_F(Scheduler, StartInsideTheRepeatedAutumnHourRingsAWakeUpTimeInIt)
{
    // 2:10 for the second time (winter time), the wake-up time 2:30: its first coming went by
    // an hour ago, before the start.
    setDailyTime(2, 30);
    // Given in UTC because 2:10 local time comes twice that night. The two checks below make sure
    // that it is the second one, an hour ahead of UTC.
    clock.set(QDateTime(QDate(2026, 10, 25), QTime(1, 10), Qt::UTC));
    ASSERT_EQ(clock.now().time(), QTime(2, 10));
    ASSERT_EQ(clock.now().offsetFromUtc(), 3600);
    startProgram();
    const auto stopWhenRinging = [this] {
        if (AppState::instance().AlarmState == 1)
            engine->StopperAlarme();
    };
    // 180 minutes run from the second 2:10 to 5:10, well past the wake-up time.
    for (int i = 0; i < 3 * 60; ++i) {
        runSeconds(60);
        stopWhenRinging();
    }
    ASSERT_EQ(firings().size(), 1);
    // 1:30 UTC is the second 2:30. QDateTime compares moments, so the different time zones of the
    // two sides don't matter.
    EXPECT_EQ(firings().at(0), QDateTime(QDate(2026, 10, 25), QTime(1, 30), Qt::UTC));
}

// One night with a clock change: the wake-up time that is set, and the local time and UTC offset
// at which the single ring must come.
struct DstCase {
    const char* name;
    QDate day;
    QTime wake;
    QTime expectedLocal;
    // In seconds, 7200 in summer time and 3600 in winter time. It tells the two 2:30s of the
    // autumn night apart, which read the same on the clock.
    int expectedOffset;
};

class SchedulerDst : public AlarmScenario, public ::testing::WithParamInterface<DstCase> { };

TEST_P(SchedulerDst, DailyAlarmRingsOnceAtTheRightMinute)
{
    const DstCase& c = GetParam();
    setDailyTime(c.wake.hour(), c.wake.minute());
    clock.set(QDateTime(c.day.addDays(-1), QTime(23, 0), clock.zone()));
    startProgram();
    const auto stopWhenRinging = [this] {
        if (AppState::instance().AlarmState == 1)
            engine->StopperAlarme();
    };
    // Twelve elapsed hours from 23:00 end at 12:00 in spring and at 10:00 in autumn, so the run
    // passes 7:00 in both.
    for (int i = 0; i < 12 * 60; ++i) {
        runSeconds(60);
        stopWhenRinging();
    }
    // Exactly one ring also means that the second 2:30 of the autumn night stays silent.
    ASSERT_EQ(firings().size(), 1) << c.name;
    EXPECT_EQ(firings().at(0).time(), c.expectedLocal) << c.name;
    EXPECT_EQ(firings().at(0).offsetFromUtc(), c.expectedOffset) << c.name;
    // The repeated time must pass without a held-back note too, since the user has nothing to be
    // told.
    EXPECT_FALSE(ui.scrollerHas(QStringLiteral("The alarm didn't ring"))) << c.name;
}

// The clock jumps from 2:00 to 3:00 in spring, so a wake-up at 2:30 has no minute of its own and
// rings at 3:00. In autumn 2:30 comes twice and the first, still in summer time, counts.
INSTANTIATE_TEST_SUITE_P(Berlin, SchedulerDst,
    ::testing::Values(DstCase { "spring 7:00", QDate(2026, 3, 29), QTime(7, 0), QTime(7, 0), 7200 },
        DstCase { "spring skipped 2:30", QDate(2026, 3, 29), QTime(2, 30), QTime(3, 0), 7200 },
        DstCase { "spring 1:59", QDate(2026, 3, 29), QTime(1, 59), QTime(1, 59), 3600 },
        DstCase { "autumn 7:00", QDate(2026, 10, 25), QTime(7, 0), QTime(7, 0), 3600 },
        DstCase { "autumn repeated 2:30", QDate(2026, 10, 25), QTime(2, 30), QTime(2, 30), 7200 }),
    [](const ::testing::TestParamInfo<DstCase>& info) { return "case" + std::to_string(info.index); });

class SchedulerHalfHourZone : public AlarmScenario {
protected:
    SchedulerHalfHourZone()
        : AlarmScenario(QTimeZone("Asia/Kolkata"))
    {
    }
};

TEST_F(SchedulerHalfHourZone, AlarmRingsAtTheLocalMinute)
{
    setDailyTime(6, 45);
    clock.set(at(2026, 1, 12, 6, 40));
    startProgram();
    runUntil(at(2026, 1, 12, 6, 50));
    ASSERT_EQ(firings().size(), 1);
    EXPECT_EQ(firings().at(0), at(2026, 1, 12, 6, 45));
    // Five and a half hours: 5 * 3600 + 30 * 60 = 19800. Local 6:45 is 1:15 UTC, so the minutes
    // differ as well as the hours.
    EXPECT_EQ(firings().at(0).offsetFromUtc(), 19800);
}

class WeeklySchedule : public AlarmScenario { };

TEST_F(WeeklySchedule, EachSwitchedOnWeekdayRingsAtItsOwnTime)
{
    // Monday 12 January 2026 to Sunday: Tuesday off, Thursday 6:30, the rest 7:00.
    setWeekly(3, 7, 0, false);
    // Without the last argument the day is left switched on.
    setWeekly(5, 6, 30);
    clock.set(at(2026, 1, 12, 5, 0));
    startProgram();
    QList<QDateTime> expected;
    // Builds the expected rings from the same rules as the settings: six of them, with none for
    // Tuesday.
    for (int day = 0; day < 7; ++day) {
        const QDate date = QDate(2026, 1, 12).addDays(day);
        const int wd = weekdayNumber(date);
        if (wd == 3)
            continue;
        expected.append(QDateTime(date, wd == 5 ? QTime(6, 30) : QTime(7, 0), clock.zone()));
    }
    // Each alarm is stopped a minute after it started.
    for (int minute = 0; minute < 7 * 24 * 60; ++minute) {
        runSeconds(60);
        if (AppState::instance().AlarmState == 1)
            engine->StopperAlarme();
    }
    // Comparing the whole lists checks the number, the order and the exact time of the rings at
    // once.
    EXPECT_EQ(firings(), expected);
    EXPECT_TRUE(ui.optOut.isEmpty());
    // Passing a switched-off day during the run gives no alert. Starting the program on such a day
    // does, as a test below shows.
    EXPECT_FALSE(ui.scrollerHas(QStringLiteral("The alarm would have rung")));
}

TEST_F(WeeklySchedule, NextDayRingsEvenWhenNobodyStoppedTheAlarm)
{
    // Nothing stops Monday's alarm; Tuesday's must still ring.
    AppState::instance().settings.vRingMode = 1;
    clock.set(at(2026, 1, 12, 6, 59));
    startProgram();
    runUntil(at(2026, 1, 12, 7, 2));
    ASSERT_EQ(firings().size(), 1);
    // 3 is Tuesday: two minutes after Monday's ring the schedule has moved on, without waiting for
    // a stop.
    EXPECT_EQ(AppState::instance().WeekdayShown, 3);
    runUntil(at(2026, 1, 13, 7, 1));
    ASSERT_EQ(firings().size(), 2);
    EXPECT_EQ(firings().at(1), at(2026, 1, 13, 7, 0));
}

TEST_F(WeeklySchedule, SwitchedOffTodayKeepsTheAlertAndMovesOn)
{
    setWeekly(2, 7, 0, false);
    clock.set(at(2026, 1, 12, 6, 0));
    startProgram();
    EXPECT_FALSE(AppState::instance().AlarmArmed);
    runUntil(at(2026, 1, 12, 7, 2));
    EXPECT_TRUE(firings().isEmpty());
    EXPECT_EQ(ui.scrollerCount(QStringLiteral("The alarm would have rung")), 1);
    // Once the alert for Monday is out, the schedule goes on to Tuesday, which is switched on, and
    // the alarm is armed again.
    EXPECT_EQ(AppState::instance().WeekdayShown, 3);
    EXPECT_TRUE(AppState::instance().AlarmArmed);
    runUntil(at(2026, 1, 13, 7, 1));
    EXPECT_EQ(firings().size(), 1);
}

TEST_F(WeeklySchedule, WeekdayRecordedFromYesterdayDoesNotRing)
{
    AppState::instance().settings.vRingMode = 1;
    clock.set(at(2026, 1, 12, 6, 0));
    startProgram();
    AppState& s = AppState::instance();
    // Written after the start, so the running engine meets a weekday that doesn't fit Monday,
    // which is 2. It must then neither ring nor post the alert.
    s.WeekdayShown = 1; // Sunday, as a stale value
    runUntil(at(2026, 1, 12, 7, 0, 30));
    EXPECT_TRUE(firings().isEmpty());
    EXPECT_FALSE(ui.scrollerHas(QStringLiteral("The alarm would have rung")));
}

class Reminders : public AlarmScenario {
protected:
    Reminders()
    {
        // Looks a line up by its first character at the time of the call, so a test can fill the
        // table after the fixture is built. A line with no entry counts as far off.
        reminders.estimate = [this](const QString& item) -> qint64 {
            if (item.isEmpty())
                return 99999;
            return estimates.value(item.left(1), 99999);
        };
        reminders.fire = [this](const QString& item) { handed.append(item); };
    }
    ReminderSchedule& reminderSchedule() override { return reminders; }

    ScriptedReminders reminders;
    QMap<QString, qint64> estimates;
    QStringList handed;
};

TEST_F(Reminders, EveryLineDueInOneMinuteFiresInIt)
{
    AppState& s = AppState::instance();
    s.AlSetSort = { QStringLiteral("A#Hx"), QStringLiteral("B#Hx"), QStringLiteral("C#Hx"),
        QStringLiteral("D#Hx"), QStringLiteral("E#Hx"), QStringLiteral("F#Hx") };
    for (const char* k : { "A", "B", "C", "D", "E" })
        estimates[QLatin1String(k)] = 0;
    // These values don't count down with the clock: F stays five minutes away, so the further
    // minute below hands over nothing.
    estimates[QStringLiteral("F")] = 5;
    clock.set(at(2026, 1, 12, 10, 0, 0));
    startProgram();
    // A fired line leaves the list and the next moves into its position: none is skipped.
    EXPECT_EQ(handed,
        (QStringList { QStringLiteral("A#Hx"), QStringLiteral("B#Hx"), QStringLiteral("C#Hx"),
            QStringLiteral("D#Hx"), QStringLiteral("E#Hx") }));
    EXPECT_EQ(s.AlSetSort, QStringList { QStringLiteral("F#Hx") });
    runSeconds(60);
    EXPECT_EQ(handed.size(), 5);
}

TEST_F(Reminders, ALineDueBehindThreeThatAreNotRingsInItsMinute)
{
    AppState& s = AppState::instance();
    s.AlSetSort
        = { QStringLiteral("A#Hx"), QStringLiteral("B#Hx"), QStringLiteral("C#Hx"), QStringLiteral("D#Hx") };
    for (const char* k : { "A", "B", "C" })
        estimates[QLatin1String(k)] = 30;
    estimates[QStringLiteral("D")] = 0;
    clock.set(at(2026, 1, 12, 10, 0, 0));
    startProgram();
    // The search must go on past lines that are not due, down to the fourth position.
    EXPECT_EQ(handed, QStringList { QStringLiteral("D#Hx") });
    EXPECT_EQ(s.AlSetSort,
        (QStringList { QStringLiteral("A#Hx"), QStringLiteral("B#Hx"), QStringLiteral("C#Hx") }));
}

TEST_F(Reminders, RepeatingLateNeverFiresOneTimeLateDoes)
{
    if (Contenu(QStringLiteral("F"), QStringLiteral("x #Fw #Hr")) != QLatin1String("w"))
        GTEST_SKIP() << "the tagged-line reader (Contenu) is not built in this tree yet";
    AppState& s = AppState::instance();
    // Both lines are three minutes late; R has an F tag and O has none. O fires at the start,
    // while R stays silent then and through the three minutes after it.
    s.AlSetSort = { QStringLiteral("R #Fw #Hr"), QStringLiteral("O#Hone") };
    estimates[QStringLiteral("R")] = -3;
    estimates[QStringLiteral("O")] = -3;
    clock.set(at(2026, 1, 12, 10, 0, 0));
    startProgram();
    EXPECT_EQ(handed, QStringList { QStringLiteral("O#Hone") });
    runSeconds(180);
    EXPECT_EQ(handed.size(), 1);
}

TEST_F(Reminders, SameReminderTwiceWithinTwoMinutesFiresOnce)
{
    AppState& s = AppState::instance();
    s.AlSetSort = { QStringLiteral("S#Hfirst") };
    estimates[QStringLiteral("S")] = 0;
    clock.set(at(2026, 1, 12, 10, 0, 0));
    startProgram();
    ASSERT_EQ(handed.size(), 1);
    // Put in by hand, because the fired line has left the list. The text after "#H" differs, yet
    // both lines count as the same reminder "S", so the second is held back at 10:01.
    s.AlSetSort = { QStringLiteral("S#Hsecond") }; // same text up to "#H"
    runSeconds(60);
    EXPECT_EQ(handed.size(), 1);
    // The list of fired reminders empties every second run of the 60-second timer.
    runSeconds(120);
    EXPECT_EQ(handed.size(), 2);
}

// The scheduler's two rules in one table: the re-fire guard holds back only the wake-up that has
// just rung, aged in wall-clock time; and every due reminder rings in its minute, wherever it
// stands in the sorted list.
class SchedulerRules : public AlarmScenario {
protected:
    SchedulerRules()
    {
        // Gives the case's function the current time as well, so a line can be due at a certain
        // hour. With no function set, nothing is due.
        reminders.estimate = [this](const QString& item) -> qint64 {
            if (item.isEmpty() || !estimate)
                return 99999;
            return estimate(item.at(0), clock.now());
        };
        reminders.fire = [this](const QString& item) { handed.append(item.left(1)); };
    }
    ReminderSchedule& reminderSchedule() override { return reminders; }
    // Checks that the alarm is ringing before it stops it, so a case can't pass by stopping a
    // silent one. It returns void because ASSERT_EQ needs that.
    void stopAt(const QDateTime& t)
    {
        runUntil(t);
        ASSERT_EQ(AppState::instance().AlarmState, 1);
        engine->StopperAlarme();
    }
    // The process is frozen and the clock moves on: the next tick sees the jump.
    void suspendUntil(const QDateTime& t) { clock.set(t); }

    ScriptedReminders reminders;
    std::function<qint64(QChar, const QDateTime&)> estimate;
    QStringList handed;
};

TEST_F(SchedulerRules, EachWakeUpAndReminderRingsOnceInItsMinute)
{
    struct Case {
        const char* name;
        std::function<void()> run; // from the start of the program on
        // The rings of this case alone, not of the whole test.
        QList<QDateTime> firings;
        QStringList handed;
        bool heldBackNote;
    };
    // Stopped at 7:00:20, the lid closed N minutes later, woken by the resume timer at 6:58.
    const auto stopThenSuspend = [this](int n) {
        return [this, n] {
            clock.set(at(2026, 1, 12, 6, 59, 30));
            startProgram();
            stopAt(at(2026, 1, 12, 7, 0, 20));
            // With n = 1 the computer sleeps from 7:01:30, so few minutes are handled before the
            // next alarm and a guard counted in handled minutes would still be near 65. Tuesday
            // must ring all the same, as almost a day has passed.
            runUntil(at(2026, 1, 12, 7, 0, 30).addSecs(60 * n));
            suspendUntil(at(2026, 1, 13, 6, 58, 0));
            runUntil(at(2026, 1, 13, 7, 0, 30));
        };
    };
    const QList<QDateTime> twoMornings { at(2026, 1, 12, 7, 0), at(2026, 1, 13, 7, 0) };
    const Case cases[] = {
        { "stop, then suspend after 1 minute", stopThenSuspend(1), twoMornings, {}, false },
        { "stop, then suspend after 10 minutes", stopThenSuspend(10), twoMornings, {}, false },
        { "stop, then suspend after 30 minutes", stopThenSuspend(30), twoMornings, {}, false },
        { "stop, then suspend after 59 minutes", stopThenSuspend(59), twoMornings, {}, false },
        { "stop, then suspend after 70 minutes", stopThenSuspend(70), twoMornings, {}, false },
        { "two scheduled times inside an hour: Monday 23:30, Tuesday 0:15",
            [this] {
                setWeekly(2, 23, 30);
                // 0:15 on Tuesday comes 45 minutes after Monday's ring, while the guard is still
                // up. It is another wake-up, so it isn't held back.
                setWeekly(3, 0, 15);
                clock.set(at(2026, 1, 12, 23, 29, 30));
                startProgram();
                stopAt(at(2026, 1, 12, 23, 30, 20));
                runUntil(at(2026, 1, 13, 0, 15, 30));
            },
            { at(2026, 1, 12, 23, 30), at(2026, 1, 13, 0, 15) }, {}, false },
        { "a keyboard change after a stop: Alt+Up to a minute later",
            [this] {
                clock.set(at(2026, 1, 12, 6, 59, 30));
                startProgram();
                stopAt(at(2026, 1, 12, 7, 0, 20));
                // Comes after the stop and moves the wake-up to 7:01. That is a new time, so it
                // rings a minute after the first.
                KeyChangeWakeUp(1, 4);
                runUntil(at(2026, 1, 12, 7, 1, 30));
            },
            { at(2026, 1, 12, 7, 0), at(2026, 1, 12, 7, 1) }, {}, false },
        { "the same wake-up again after the clock is set back over it",
            [this] {
                clock.set(at(2026, 1, 12, 6, 59, 30));
                startProgram();
                stopAt(at(2026, 1, 12, 7, 0, 20));
                // Two minutes later it is 7:00 again for the wake-up that has just rung: no second
                // ring, but a note, hence the true at the end of this row.
                clock.set(at(2026, 1, 12, 6, 58, 0));
                runUntil(at(2026, 1, 12, 7, 1, 30));
            },
            { at(2026, 1, 12, 7, 0) }, {}, true },
        { "four pending reminders: the repeating one answered late sorts last and rings the next day",
            [this] {
                // "W" rings each day at 9:00; A, B and C are due next week.
                estimate = [](QChar key, const QDateTime& now) -> qint64 {
                    if (key != u'W')
                        return 10000;
                    // Outside 9:00 the answer is larger than the 10000 of the other lines, which
                    // fits the place at the end that W is given below.
                    return now.time().hour() == 9 && now.time().minute() == 0 ? 0 : 999999;
                };
                AppState::instance().AlSetSort = { QStringLiteral("W #Fx #H"), QStringLiteral("A#H"),
                    QStringLiteral("B#H"), QStringLiteral("C#H") };
                clock.set(at(2026, 1, 12, 8, 59, 30));
                startProgram();
                runUntil(at(2026, 1, 12, 9, 5));
                // Answered now: the sort puts it after the three, whose times are nearer.
                AppState::instance().AlSetSort = { QStringLiteral("A#H"), QStringLiteral("B#H"),
                    QStringLiteral("C#H"), QStringLiteral("W #Fx #H") };
                suspendUntil(at(2026, 1, 13, 8, 58, 0));
                runUntil(at(2026, 1, 13, 9, 0, 30));
            },
            {}, { QStringLiteral("W"), QStringLiteral("W") }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The engine is dropped before the state is replaced, and the settings are loaded into the
        // new state before the case starts the program.
        engine.reset();
        AppState::reset();
        loadDefaultSettings();
        AppState::instance().settings.DoCon = 1;
        ui.scroller.clear();
        handed.clear();
        // Otherwise the function of an earlier case would go on deciding what is due.
        estimate = nullptr;
        // The list of rings grows through the whole test, so this case's rings are those from this
        // position on.
        const qsizetype before = firings().size();
        c.run();
        EXPECT_EQ(firings().mid(before), c.firings);
        EXPECT_EQ(handed, c.handed);
        // Checked in both directions: the note must be there when a ring was held back, and absent
        // otherwise.
        EXPECT_EQ(ui.scrollerHas(QStringLiteral("The alarm didn't ring because")), c.heldBackNote);
    }
}

} // namespace
