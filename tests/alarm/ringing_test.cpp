/*
 * Drives the alarm engine second by second through ringing, snooze, auto-snooze, time-out,
 * fade-in, replay and sleep music, against a fake clock and a recording sound side. Tests put
 * settings into AppState, start a slot with StarterAlarme or DoPlayButton, and let runSeconds or
 * runUntil call the timers; AlarmState then reads 1 while ringing, 2 while snoozed and 0 when
 * idle. skipSeconds moves the clock without a tick, to show that due moments are caught up later.
 * Sound levels and player commands are compared as whole lists or by their last entry, so an extra
 * call counts as a failure in many places.
 */
#include "alarm_fixture.h"

#include "alarm/key_latch.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>

namespace {

// A quiet morning: the program runs at 10:00, far from the 7:00 wake-up time.
class Ringing : public AlarmScenario {
protected:
    void SetUp() override
    {
        clock.set(at(2026, 1, 12, 10, 0, 0));
        startProgram();
        // The latch is reached through static calls and outlives a test, so a press left by an
        // earlier one would snooze the first alarm here.
        SpaceKeyLatch::consume();
    }
    AppState& s = AppState::instance();
};

TEST_F(Ringing, StartPreparesTheSlotAndRings)
{
    s.record.volume[1] = 50000;
    engine->StarterAlarme(1);
    EXPECT_EQ(s.AlarmState, 1);
    EXPECT_EQ(s.CurrentSlot, 1);
    EXPECT_EQ(sound.plays, 1);
    EXPECT_EQ(sound.unmutes, 1);
    EXPECT_EQ(sound.volumes, QList<qint32> { 50000 });
    EXPECT_EQ(s.settings.Dal, 6);
    EXPECT_TRUE(s.SecurityBeepArmed);
    EXPECT_EQ(s.TSLSMax, 300);
    EXPECT_FALSE(s.AlarmStopped);
    EXPECT_GT(ui.mainWindowShows, 0);
}

TEST_F(Ringing, SilentReminderSetsUpSlotTwoWithoutSound)
{
    s.record.volume[2] = 40000;
    s.record.autoSnoozeOn = 1;
    s.record.autoSnoozeSeconds = 20;
    const int shows = ui.mainWindowShows;
    // The silent kind borrows slot 2's settings: its volume is applied and its auto-snooze time
    // computed, but nothing plays and AlarmState stays 0.
    engine->StarterAlarme(kSilentReminderSlot);
    EXPECT_EQ(s.CurrentSlot, 2);
    EXPECT_EQ(s.AlarmState, 0);
    EXPECT_EQ(sound.plays, 0);
    EXPECT_EQ(sound.volumes, QList<qint32> { 40000 });
    EXPECT_EQ(s.AutoSnoozeTime, clock.now().addSecs(20));
    EXPECT_GT(ui.mainWindowShows, shows);
}

TEST_F(Ringing, JouerAlarmeHonoursAStopOnceAndAnUnarmedAlarm)
{
    // A pending stop swallows one call and is cleared by it. AlarmArmed works differently: it
    // blocks the call without being changed, so it has to be set back before the sound plays.
    s.AlarmStopped = true;
    engine->JouerAlarme();
    EXPECT_EQ(sound.plays, 0);
    EXPECT_FALSE(s.AlarmStopped);
    s.AlarmArmed = false;
    engine->JouerAlarme();
    EXPECT_EQ(sound.plays, 0);
    s.AlarmArmed = true;
    engine->JouerAlarme();
    EXPECT_EQ(sound.plays, 1);
}

TEST_F(Ringing, SpaceBarSnoozesOnlyWhileRinging)
{
    SpaceKeyLatch::press(); // pressed while nothing rings: used up by the next tick
    // If this tick left the press in the latch, the alarm started next would be snoozed at its
    // first tick.
    runSeconds(1);
    EXPECT_EQ(s.AlarmState, 0);
    engine->StarterAlarme(1);
    runSeconds(2);
    EXPECT_EQ(s.AlarmState, 1);

    // A key press anywhere in the program, seen by the application-wide filter.
    SpaceKeyLatch filter;
    QObject target;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    // A plain object stands in for the application: sendEvent passes the press through the
    // object's event filters first, which is where the latch records it.
    target.installEventFilter(&filter);
    QCoreApplication::sendEvent(&target, &press);
    runSeconds(1);
    EXPECT_EQ(s.AlarmState, 2);
    EXPECT_TRUE(s.SnoozeActive);
    // The default SnoozeDelay of 5 minutes, in seconds.
    EXPECT_EQ(s.SnoozeEndTime, clock.now().addSecs(300));
    EXPECT_TRUE(ui.scrollerHas(QStringLiteral("regular: Snoozed. Alarm will restart later...")));
    EXPECT_EQ(s.settings.DejaSnoozed, 1);
    EXPECT_EQ(sound.log.last(), QStringLiteral("silence"));

    // The key held down (another program had the focus).
    runSeconds(300);
    ASSERT_EQ(s.AlarmState, 1);
    // This takes the other route to a snooze: the key state is polled through KeyState and no key
    // event reaches the latch.
    keys.down = true;
    runSeconds(1);
    EXPECT_EQ(s.AlarmState, 2);
}

TEST_F(Ringing, TheSpaceBarIsSampledOnlyWhileSomethingRings)
{
    struct Step {
        const char* name;
        std::function<void()> action;
        bool sampling;
    };
    // The steps run in this order on one engine, each starting from the state the one before left;
    // moving one changes what the later ones test.
    const Step steps[] = {
        { "idle after the start", [] {}, false },
        { "silent reminder", [this] { engine->StarterAlarme(kSilentReminderSlot); }, false },
        { "wake-up alarm rings", [this] { engine->StarterAlarme(1); }, true },
        { "snoozed", [this] { engine->SnoozerAlarme(); }, false },
        { "snooze over, ringing again", [this] { runSeconds(300); }, true },
        { "stopped", [this] { engine->StopperAlarme(); }, false },
        { "reminder rings", [this] { engine->StarterAlarme(2); }, true },
        { "timed out",
            [this] {
                // Switched on after slot 2 began to ring, and it still takes effect: the time-out
                // settings are read while the alarm rings, not copied at its start.
                s.record.timeoutOn[2] = 1;
                s.record.timeoutDelay[2] = 30;
                runSeconds(30);
            },
            false },
        { "sleep music",
            [this] {
                // A non-zero value makes the play button start the sleep music, which counts as
                // ringing for the key.
                s.settings.vPlaySleeps = -1;
                engine->DoPlayButton();
            },
            true },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.action();
        EXPECT_EQ(engine->samplingKeys(), step.sampling);
    }

    // While nothing rings, not even the ringing tick reads the key.
    engine->StopperAlarme();
    keys.reads = 0;
    // Two minutes also take in two runs of the 60-second housekeeping and eight of the 15-second
    // tick.
    runSeconds(120);
    EXPECT_EQ(keys.reads, 0);
}

TEST_F(Ringing, AQuickTapInAnotherProgramBetweenTwoTicksSnoozes)
{
    engine->StarterAlarme(1);
    runSeconds(1);
    ASSERT_EQ(s.AlarmState, 1);
    // The key is down for one read only, made between two ringing ticks.
    keys.reads = 0;
    keys.tap = true;
    // Real time, unlike the rest of these tests: the fake clock stands still while the event loop
    // lets the engine's own key sampling run. Five seconds bound the wait if no read comes.
    QDeadlineTimer deadline(5000);
    // FakeKeys clears tap at the first read, so the loop ends as soon as the key has been sampled.
    while (keys.tap && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    ASSERT_FALSE(keys.tap) << "the key was never read between the ticks";
    // By this tick the key is up again, so the snooze has to come from the tap remembered at the
    // earlier read.
    runSeconds(1);
    EXPECT_EQ(s.AlarmState, 2);
    EXPECT_TRUE(ui.scrollerHas(QStringLiteral("regular: Snoozed. Alarm will restart later...")));
}

TEST_F(Ringing, SnoozeEndsAfterItsLengthAndRingsAgain)
{
    s.settings.SnoozeDelay = 0; // raised to one minute
    engine->StarterAlarme(1);
    engine->SnoozerAlarme();
    EXPECT_EQ(s.settings.SnoozeDelay, 1);
    const int plays = sound.plays;
    // After 58 of the 60 seconds exactly 2 remain, which is not yet less than 2.
    runSeconds(58);
    EXPECT_EQ(s.AlarmState, 2);
    runSeconds(1); // less than 2 seconds ahead
    EXPECT_EQ(s.AlarmState, 1);
    EXPECT_FALSE(s.SnoozeActive);
    EXPECT_EQ(sound.plays, plays + 1);
}

TEST_F(Ringing, SnoozeAcrossMidnightEnds)
{
    clock.set(at(2026, 1, 12, 23, 58, 0));
    engine->StarterAlarme(1);
    engine->SnoozerAlarme();
    // The snooze ends at 0:03 the next day. Compared by time of day alone, 0:03 lies before 23:58
    // and the snooze would be over at its first tick.
    runSeconds(10);
    EXPECT_EQ(s.AlarmState, 2); // not over at once
    runUntil(at(2026, 1, 13, 0, 3, 0));
    EXPECT_EQ(s.AlarmState, 1);
    EXPECT_EQ(sound.plays, 2);
}

TEST_F(Ringing, SnoozeWhileNothingRingsStartsTheSlotLater)
{
    // A snooze from the idle state is accepted too: it moves to state 2 and the sound plays for
    // the first time when the delay is over.
    engine->SnoozerAlarme();
    EXPECT_EQ(s.AlarmState, 2);
    runSeconds(300);
    EXPECT_EQ(s.AlarmState, 1);
    EXPECT_EQ(sound.plays, 1);
}

TEST_F(Ringing, AudioCdPausesAndResumes)
{
    s.record.soundKind[1] = QStringLiteral("Play Random tracks from music CD  ");
    engine->StarterAlarme(1);
    s.CDPlaying = true;
    s.NextTrackSwitch = clock.now().addSecs(600);
    engine->SnoozerAlarme();
    EXPECT_TRUE(sound.log.contains(QStringLiteral("pause cdaudio")));
    // The switch time moves by the length of the snooze, 600 + 300 = 900 seconds from now, so the
    // paused minutes don't use up the track's share.
    EXPECT_EQ(s.NextTrackSwitch.toDateTime(), clock.now().addSecs(900));
    runSeconds(300);
    // The CD goes on where it was paused; plays stays at 1 because Jouer is not called again.
    EXPECT_EQ(sound.log.last(), QStringLiteral("resume cdaudio"));
    EXPECT_EQ(sound.plays, 1);
    // The random track changes when the switch time comes.
    runUntil(s.NextTrackSwitch.toDateTime().addSecs(-3));
    EXPECT_FALSE(sound.log.contains(QStringLiteral("CDRandomJouer")));
    // The switch comes 2 seconds ahead of its time: nothing happened at 3 seconds before it, and
    // this tick is the next one.
    runSeconds(1);
    EXPECT_TRUE(sound.log.contains(QStringLiteral("CDRandomJouer")));
}

TEST_F(Ringing, ARandomCdTrackChangesEvenWhenItsSecondHadNoTick)
{
    s.record.soundKind[1] = QStringLiteral("Play Random tracks from music CD  ");
    engine->StarterAlarme(1);
    s.CDPlaying = true;
    s.NextTrackSwitch = clock.now().addSecs(60);
    runUntil(s.NextTrackSwitch.toDateTime().addSecs(-4));
    // The clock goes from 4 seconds before the switch time to 4 seconds after it, so a test for a
    // narrow window around that time would miss it.
    skipSeconds(8); // a busy or suspended moment: no tick near the switch time
    runSeconds(1);
    EXPECT_EQ(sound.log.count(QStringLiteral("CDRandomJouer")), 1);
    // The next switch is counted from the late tick that did the work, not from the missed time,
    // and so the delay doesn't lead to a second switch at once.
    EXPECT_EQ(s.NextTrackSwitch.toDateTime(), clock.now().addSecs(900));
}

TEST_F(Ringing, AutoSnoozeAtItsExactSecond)
{
    s.record.autoSnoozeOn = 1;
    s.record.autoSnoozeSeconds = 10;
    const QDateTime start = clock.now();
    engine->StarterAlarme(1);
    runSeconds(9);
    EXPECT_EQ(s.AlarmState, 1);
    runSeconds(1);
    EXPECT_EQ(s.AlarmState, 2);
    EXPECT_EQ(clock.now(), start.addSecs(10));
    EXPECT_TRUE(s.SkipNextMessage);
    EXPECT_TRUE(ui.scrollerHas(QStringLiteral("regular: Alarm was snoozed by the auto-snooze system")));
    // The end of the snooze gives the next ringing period its own automatic snooze.
    runSeconds(300);
    EXPECT_EQ(s.AlarmState, 1);
    // The snooze ended a second early, after 299 seconds, so the alarm has already rung for one
    // second when these ten begin.
    runSeconds(10);
    EXPECT_EQ(s.AlarmState, 2);
}

TEST_F(Ringing, AutoSnoozeComesEvenWhenItsSecondHadNoTick)
{
    struct Case {
        const char* name;
        int ranBefore; // seconds ticked after the start
        int skipped; // then seconds no tick saw
        int snoozedAfter; // seconds from the start of the tick that snoozes
    };
    // Due at second 10. With 9 ticked and 1 skipped, second 10 goes unseen and the tick at 11
    // snoozes; 7 + 5 = 12 puts it at 13. When only second 9 is lost, the tick at 10 is still on
    // time.
    const Case cases[] = {
        { "its own second skipped", 9, 1, 11 },
        { "a jump of the clock over it", 7, 5, 13 },
        { "the second before it skipped", 8, 1, 10 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before ends snoozed, and its message would satisfy the last check of this one;
        // both are cleared first.
        engine->StopperAlarme();
        ui.scroller.clear();
        s.record.autoSnoozeOn = 1;
        s.record.autoSnoozeSeconds = 10;
        const QDateTime start = clock.now();
        engine->StarterAlarme(1);
        runSeconds(c.ranBefore);
        ASSERT_EQ(s.AlarmState, 1);
        skipSeconds(c.skipped);
        // The limit of 60 seconds turns a snooze that doesn't come into a failed check rather than
        // an endless loop.
        while (s.AlarmState == 1 && start.secsTo(clock.now()) < 60)
            runSeconds(1);
        EXPECT_EQ(s.AlarmState, 2);
        EXPECT_EQ(start.secsTo(clock.now()), c.snoozedAfter);
        EXPECT_TRUE(ui.scrollerHas(QStringLiteral("regular: Alarm was snoozed by the auto-snooze system")));
    }
}

TEST_F(Ringing, AutoSnoozeAcrossMidnight)
{
    s.record.autoSnoozeOn = 1;
    s.record.autoSnoozeSeconds = 30;
    clock.set(at(2026, 1, 12, 23, 59, 50));
    engine->StarterAlarme(1);
    // 23:59:50 plus 30 seconds is 0:00:20 the next day, so the due time must carry its date.
    runSeconds(29);
    EXPECT_EQ(s.AlarmState, 1);
    runSeconds(1);
    EXPECT_EQ(s.AlarmState, 2);
    EXPECT_EQ(clock.now(), at(2026, 1, 13, 0, 0, 20));
}

TEST_F(Ringing, AutoSnoozeUnderTenSecondsOnlyWarns)
{
    s.record.autoSnoozeOn = 1;
    // One below the smallest delay accepted: 10 seconds snoozes in the tests above, 9 brings the
    // alert and the alarm keeps ringing.
    s.record.autoSnoozeSeconds = 9;
    engine->StarterAlarme(1);
    EXPECT_TRUE(ui.scrollerHas(QStringLiteral("alert: We didn't trigger the Auto-snooze function")));
    runSeconds(60);
    EXPECT_EQ(s.AlarmState, 1);
}

TEST_F(Ringing, TimeOutStopsAfterItsTicks)
{
    s.record.timeoutOn[1] = 1;
    s.record.timeoutDelay[1] = 30;
    engine->StarterAlarme(1);
    runSeconds(29);
    EXPECT_EQ(s.AlarmState, 1);
    runSeconds(1);
    EXPECT_EQ(s.AlarmState, 0);
    EXPECT_TRUE(ui.scrollerHas(QStringLiteral("regular: Alarm timed out.")));
    // Still set because only 30 seconds have run; the housekeeping that clears it comes with the
    // 60th.
    EXPECT_TRUE(s.AlarmStopped);
}

TEST_F(Ringing, TimeOutCountsAfreshAfterASnooze)
{
    s.record.timeoutOn[1] = 1;
    s.record.timeoutDelay[1] = 30;
    s.settings.SnoozeDelay = 5;
    engine->StarterAlarme(1);
    // Ten of the thirty ticks are used before the snooze. Were they kept, the alarm would time out
    // after twenty more.
    runSeconds(10);
    engine->SnoozerAlarme();
    ASSERT_EQ(s.AlarmState, 2);
    // The snooze ends after five minutes and the alarm rings again...
    int waited = 0;
    // Waits for the change of state instead of a fixed time, so the ticks below are counted from
    // the one that ended the snooze.
    while (s.AlarmState == 2 && waited < 400) {
        runSeconds(1);
        ++waited;
    }
    ASSERT_EQ(s.AlarmState, 1) << "the snooze did not end";
    // ...and times out at its 30th ringing tick, the one that ended the snooze counting first.
    runSeconds(28);
    EXPECT_EQ(s.AlarmState, 1);
    runSeconds(1);
    EXPECT_EQ(s.AlarmState, 0);
    EXPECT_TRUE(ui.scrollerHas(QStringLiteral("regular: Alarm timed out.")));
}

TEST_F(Ringing, FadeInRisesToTheTargetVolume)
{
    s.record.fadeInOn[1] = 1;
    engine->StarterAlarme(1);
    ASSERT_GE(sound.volumes.size(), 2);
    EXPECT_EQ(sound.volumes.at(0), 12996);
    // The first step is taken inside StarterAlarme, right after the starting level is set, so 35
    // more ticks make 36 steps.
    EXPECT_EQ(sound.volumes.at(1), 12996 + 546);
    runSeconds(35);
    EXPECT_EQ(s.FadeVolume, 12996 + 36 * 546);
    runSeconds(1);
    // 36 steps reach 12996 + 19656 = 32652. The 37th would give 33198 and is cut to the target of
    // 32768.
    EXPECT_EQ(s.FadeVolume, 32768); // the 37th step
    const int count = sound.volumes.size();
    runSeconds(5);
    // Once the target is reached the fade sends no more levels, which leaves the volume alone for
    // the rest of the ringing.
    EXPECT_EQ(sound.volumes.size(), count);

    // With the target at its floor the first step brings the level down to it.
    engine->StopperAlarme();
    sound.volumes.clear();
    s.settings.Volume = 400;
    engine->StarterAlarme(1);
    EXPECT_EQ(sound.volumes, (QList<qint32> { 12996, 400 }));
}

TEST_F(Ringing, ReplaysWhenThePlayerAsksAndTheCountdownEnds)
{
    engine->StarterAlarme(1);
    s.ReplayRequested = true;
    runSeconds(1);
    EXPECT_EQ(sound.plays, 2);
    EXPECT_FALSE(s.ReplayRequested);
    // A stop beats a replay: the request is dropped, not kept for later, so clearing the stop
    // doesn't bring the sound back.
    s.AlarmStopped = true;
    s.ReplayRequested = true;
    runSeconds(1);
    EXPECT_EQ(sound.plays, 2);
    EXPECT_FALSE(s.ReplayRequested);

    s.AlarmStopped = false;
    s.ReplayCountdown = 3;
    runSeconds(2);
    EXPECT_EQ(sound.plays, 2);
    // The countdown of 3 plays at its third tick, not at the second.
    runSeconds(1);
    EXPECT_EQ(sound.plays, 3);
    runSeconds(30);
    // After it has fired, the countdown comes to rest at -10 and doesn't run on downwards with the
    // ticks.
    EXPECT_EQ(s.ReplayCountdown, -10);
}

TEST_F(Ringing, SecurityBeepOnlyForTheBeepingAlarmKind)
{
    s.settings.VarUseSecurity = 1;
    engine->StarterAlarme(1);
    runSeconds(400);
    EXPECT_EQ(sound.beeps, 0);
    s.settings.SorteDAlarmeVar = 3;
    // A new start begins the five minutes afresh: 400 seconds have passed since the first one, yet
    // the next 300 bring no beep.
    engine->StarterAlarme(1);
    runSeconds(300);
    EXPECT_EQ(sound.beeps, 0);
    runSeconds(3);
    EXPECT_EQ(sound.beeps, 3); // once a second past the five minutes
}

// What a sound would still do after it is stopped ends with the stop, however long after it and
// whatever the 60-second housekeeping clears meanwhile.
TEST_F(Ringing, NothingOfAStoppedSoundComesBack)
{
    struct Case {
        const char* name;
        std::function<void()> ringing; // set up while the alarm rings
        // Must reach past the moment the sound would have come back: 700 is well over the five
        // minutes of the beep, and of the countdown of 150 ten ticks pass while ringing, so its
        // replay would fall 140 seconds after the stop.
        qint64 after; // seconds run after the stop
    };
    const Case cases[] = {
        // The security beep is for an alarm nobody stops.
        { "the security beep",
            [this] {
                s.settings.SorteDAlarmeVar = 3;
                s.settings.VarUseSecurity = 1;
            },
            700 },
        // A song handed to an outside player replays when it should have ended; the housekeeping
        // tick clears the stop within the minute.
        { "the replay of a song handed to an outside player", [this] { s.ReplayCountdown = 150; }, 200 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts VarUseSecurity back to 0 for the second case. SorteDAlarmeVar is not among the
        // settings it resets and stays at 3.
        loadDefaultSettings();
        engine->StarterAlarme(1);
        c.ringing();
        runSeconds(10);
        engine->StopperAlarme();
        // Counted after the stop, so what played or beeped during the ringing doesn't matter.
        const int plays = sound.plays;
        const int beeps = sound.beeps;
        runSeconds(c.after);
        EXPECT_EQ(sound.plays, plays);
        EXPECT_EQ(sound.beeps, beeps);
        // Nothing is left that would need a tick each second, so no countdown is merely waiting.
        EXPECT_FALSE(engine->needsSecondTicks());
    }
}

TEST_F(Ringing, StopClosesEverySlotAndShowsTheNextTime)
{
    engine->StarterAlarme(1);
    const int redraws = ui.wakeUpRedraws;
    // Both counters are cleared so that they show this stop alone. resumeArms is not, so its 1
    // below also shows that neither the program start nor the ringing armed a resume.
    host.countdownResets = 0;
    noReminders.sorts = 0;
    engine->StopperAlarme();
    EXPECT_EQ(s.AlarmState, 0);
    EXPECT_TRUE(s.AlarmStopped);
    EXPECT_EQ(sound.closes, 6);
    EXPECT_EQ(host.countdownResets, 1);
    EXPECT_EQ(noReminders.sorts, 1);
    EXPECT_EQ(resumeArms, 1);
    EXPECT_GT(ui.wakeUpRedraws, redraws);
    // The 60-second housekeeping clears the stop flag.
    runSeconds(60);
    EXPECT_FALSE(s.AlarmStopped);

    s.record.externalPlayOn = 1;
    engine->StopperAlarme();
    // silences is not cleared in this test, so the 6 cover the first stop too: the silence is
    // added by externalPlayOn.
    EXPECT_EQ(sound.silences, 6);
}

TEST_F(Ringing, KeepAwakeWhileSnoozed)
{
    engine->StarterAlarme(1);
    runSeconds(30);
    EXPECT_EQ(inUsePokes, 0);
    engine->SnoozerAlarme();
    const int silences = sound.silences;
    runSeconds(45);
    // The 15-second tick falls at 45, 60 and 75 seconds of the run. The ones at 15 and 30 came
    // while the alarm rang and did nothing here.
    EXPECT_EQ(inUsePokes, 3);
    EXPECT_EQ(sound.silences, silences + 3);
}

TEST_F(Ringing, SecondStartNoteBringsTheWindowForward)
{
    folder.write(QStringLiteral("show.txt"), "show\r\n");
    const int shows = ui.mainWindowShows;
    // The note is a file in the program folder. The ringing tick looks for it even when no alarm
    // rings, and deletes it so that one note shows the window once.
    engine->TimerAlarme_Timer();
    EXPECT_FALSE(folder.exists(QStringLiteral("show.txt")));
    EXPECT_EQ(ui.mainWindowShows, shows + 1);
    engine->TimerAlarme_Timer();
    EXPECT_EQ(ui.mainWindowShows, shows + 1);
}

TEST_F(Ringing, ScreenSaverWarningOnlyForALockingScreen)
{
    // Just the text "1" means a locking screen; an empty or unexpected value counts as no.
    for (const char* a : { "0", "", "yes" })
        engine->TestSSaver(QLatin1String(a));
    EXPECT_EQ(host.screenSaverAlerts, 0);
    engine->TestSSaver(QStringLiteral("1"));
    EXPECT_EQ(host.screenSaverAlerts, 1);
}

TEST_F(Ringing, PlayButtonRingsTheWakeUpSoundWithoutSleepMusic)
{
    engine->DoPlayButton();
    EXPECT_EQ(s.CurrentSlot, 1);
    EXPECT_EQ(s.AlarmState, 1);
    EXPECT_FALSE(s.SleepMusicActive);
}

class SleepMusic : public Ringing {
protected:
    void startSleepMusicAt(const QDateTime& t)
    {
        // Set before the play button because the end of the music is reckoned from the moment it
        // starts.
        clock.set(t);
        s.settings.vPlaySleeps = -1;
        engine->DoPlayButton();
    }
};

TEST_F(SleepMusic, FullVolumeThenALinearFadeThenStop)
{
    s.record.sleepStandbyAfter = 1;
    startSleepMusicAt(at(2026, 1, 12, 22, 0, 0));
    EXPECT_EQ(s.CurrentSlot, 4);
    EXPECT_EQ(s.PanelSlot, 4);
    EXPECT_EQ(s.AlarmState, 1);
    EXPECT_EQ(sound.volumes, QList<qint32> { 64980 });
    // 30 minutes of music end at 22:30:00 and the last 15 seconds are the fade, so the first lower
    // level comes at 22:29:46.
    runUntil(at(2026, 1, 12, 22, 29, 45));
    EXPECT_EQ(sound.volumes.size(), 1); // full volume for 29:45
    EXPECT_EQ(s.SleepFadeState, QStringLiteral("playing"));
    runUntil(at(2026, 1, 12, 22, 30, 0));
    // Each step takes off 64980 / 15 = 4332. After eleven steps the level is 17328; the twelfth
    // would give 12996 and is held at 16001, as is the thirteenth. The closing 64980 is the stop
    // putting the full volume back once the music is silent.
    const QList<qint32> expected { 64980, 60648, 56316, 51984, 47652, 43320, 38988, 34656, 30324, 25992,
        21660, 17328, 16001, 16001, 64980 };
    EXPECT_EQ(sound.volumes, expected);
    EXPECT_FALSE(s.SleepMusicActive);
    EXPECT_EQ(s.AlarmState, 0);
    // One standby request, with checkedtoday false and skipchecks true.
    EXPECT_EQ(standbyCalls, (QList<std::pair<bool, bool>> { { false, true } }));
    runSeconds(60);
    EXPECT_EQ(sound.volumes.size(), expected.size());
}

TEST_F(SleepMusic, FadeWindowAcrossMidnightEnds)
{
    startSleepMusicAt(at(2026, 1, 12, 23, 45, 0));
    // The music ends at 0:15 the next day, so 0:14:50 is five seconds into the fade although its
    // time of day is far below that of the start.
    runUntil(at(2026, 1, 13, 0, 14, 50));
    EXPECT_EQ(s.SleepFadeState, QStringLiteral("fadingout"));
    EXPECT_TRUE(s.SleepMusicActive);
    runUntil(at(2026, 1, 13, 0, 15, 0));
    EXPECT_FALSE(s.SleepMusicActive);
    EXPECT_EQ(s.AlarmState, 0);
    EXPECT_TRUE(standbyCalls.isEmpty()); // standby after sleep music is off
}

TEST_F(SleepMusic, AStopByTheUserEndsTheFadeItsEndAndItsStandby)
{
    struct Case {
        const char* name;
        QDateTime stop;
        QList<qint32> volumesAtStop; // from the play button on, the stop included
    };
    // A stop at full volume has nothing to restore and sends no level. Five seconds into the fade,
    // five steps have been sent and the stop adds 64980.
    const Case cases[] = {
        { "stopped at full volume", at(2026, 1, 12, 22, 10, 0), { 64980 } },
        { "stopped inside the fade", at(2026, 1, 12, 22, 29, 50),
            { 64980, 60648, 56316, 51984, 47652, 43320, 64980 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sound.volumes.clear();
        standbyCalls.clear();
        s.record.sleepStandbyAfter = 1;
        startSleepMusicAt(at(2026, 1, 12, 22, 0, 0));
        runUntil(c.stop);
        engine->StopperAlarme();
        EXPECT_FALSE(s.SleepMusicActive);
        EXPECT_EQ(sound.volumes, c.volumesAtStop);

        // A reminder rings across the end of the fade window: nothing lowers it, stops it or
        // puts the computer to sleep under it.
        runUntil(at(2026, 1, 12, 22, 29, 55));
        s.record.volume[2] = 50000;
        // Started at 22:29:55, inside the window where the stopped music would have faded. A fade
        // left running would lower this slot's sound and end it at 22:30.
        engine->StarterAlarme(2);
        const int stops = ui.scrollerCount(QStringLiteral("The alarm has been stopped"));
        runUntil(at(2026, 1, 12, 22, 31, 0));
        // Skips the levels sent up to the stop; what remains is the reminder's own volume, sent
        // once.
        EXPECT_EQ(sound.volumes.mid(c.volumesAtStop.size()), QList<qint32> { 50000 });
        EXPECT_EQ(s.AlarmState, 1);
        EXPECT_EQ(s.CurrentSlot, 2);
        EXPECT_EQ(ui.scrollerCount(QStringLiteral("The alarm has been stopped")), stops);
        EXPECT_TRUE(standbyCalls.isEmpty());
        // Leaves the engine idle, since the next case sets the clock back to 22:00 and starts the
        // music again.
        engine->StopperAlarme();
    }
}

} // namespace
