// When the one-second ticks can change anything, so that the program may sleep between
// minutes the rest of the time.
#include "alarm_fixture.h"

#include "alarm/tick_demand.h"

namespace {

class SecondTicksNeeded : public AlarmScenario {
protected:
    void SetUp() override
    {
        clock.set(at(2026, 1, 13, 6, 30));
        startProgram();
    }
    AppState& s = AppState::instance();
};

}

TEST_F(SecondTicksNeeded, OnlyWhileSomethingRingsFadesWaitsOrMayBeep)
{
    struct Case {
        const char* name;
        std::function<void()> set;
        bool needed;
    };
    const Case cases[] = {
        { "nothing", [] {}, false },
        { "ringing", [&] { s.AlarmState = 1; }, true },
        { "snoozed", [&] { s.AlarmState = 2; }, true },
        { "sleep music", [&] { s.SleepMusicActive = true; }, true },
        { "a replay asked", [&] { s.ReplayRequested = true; }, true },
        { "a replay counting down", [&] { s.ReplayCountdown = 3; }, true },
        { "a replay counted out", [&] { s.ReplayCountdown = -4; }, false },
        { "a CD playing", [&] { s.CDPlaying = true; }, true },
        { "a silent reminder fading in",
            [&] {
                // Slot 7 finds its fade switch under index 2, while slot 1 in the next row uses
                // index 1, so slot number and index differ.
                s.CurrentSlot = 7;
                s.record.fadeInOn[2] = 1;
                s.FadeInStopped = false;
                s.FadeVolume = 500;
            },
            true },
        { "a fade that reached its volume",
            [&] {
                // The fade is on and not stopped, as in the row before, but its volume already
                // equals the set volume, so no step is left to make.
                s.CurrentSlot = 1;
                s.record.fadeInOn[1] = 1;
                s.FadeInStopped = false;
                s.FadeVolume = s.settings.Volume;
            },
            false },
        { "the security beep armed and chosen",
            [&] {
                s.SecurityBeepArmed = true;
                s.settings.SorteDAlarmeVar = 3;
                s.settings.VarUseSecurity = 1;
            },
            true },
        { "the security beep armed, not chosen", [&] { s.SecurityBeepArmed = true; }, false },
        { "a slot out of range", [&] { s.CurrentSlot = 99; }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies the whole state so that it can be put back after the row. Otherwise AlarmState =
        // 1 from the ringing row would stay set and later rows that expect false would fail.
        const AppState saved = s;
        c.set();
        EXPECT_EQ(engine->needsSecondTicks(), c.needed);
        s = saved;
    }
}

TEST_F(SecondTicksNeeded, EveryChangeOfTheRingingIsToldAtOnce)
{
    const int& told = host.secondTickChanges;
    // The steps build on each other without a reset: the snooze needs the alarm rung by the first
    // step, and the stop ends it.
    const struct {
        const char* name;
        std::function<void()> act;
        bool needed;
    } steps[] = {
        { "rings", [&] { engine->StarterAlarme(1); }, true },
        { "snoozed", [&] { engine->SnoozerAlarme(); }, true },
        { "stopped", [&] { engine->StopperAlarme(); }, false },
        { "sleep music", [&] { engine->DoPlayButton(); }, true },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // This must be a copy, because told is a reference to the host's counter and moves during
        // act().
        const int before = told;
        step.act();
        EXPECT_GT(told, before);
        EXPECT_EQ(engine->needsSecondTicks(), step.needed);
    }
}

TEST(TickDemand, HoldersAreCountedByNameAndEachChangeIsTold)
{
    struct Counter final : TickListener {
        void secondTicksChanged() override { ++told; }
        int told = 0;
    } counter;
    TickDemand demand(counter);
    const int& told = counter.told;
    // The second hold under the same name changes nothing, so three calls tell twice. Releasing
    // "countdown" is told as the third change although "reminder" still holds, and the last
    // release is the fourth. One release is enough for a name, however often it was held.
    demand.hold(QStringLiteral("countdown"), true);
    demand.hold(QStringLiteral("countdown"), true);
    demand.hold(QStringLiteral("reminder"), true);
    EXPECT_EQ(told, 2);
    demand.hold(QStringLiteral("countdown"), false);
    EXPECT_TRUE(demand.held());
    demand.hold(QStringLiteral("reminder"), false);
    EXPECT_FALSE(demand.held());
    EXPECT_EQ(told, 4);
}
