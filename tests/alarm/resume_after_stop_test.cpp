/*
 * Checks which moment reaches the resume timer when a ringing alarm is stopped. The engine's stop
 * calls SetTimer4NextAlarm, which works through the installed StandbyServices: they supply the
 * target time and the timer to arm. The timer here touches no hardware and only records each
 * requested time, so a test can compare it with the next alarm in the settings.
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
        standby.resumeTimer = &timer;
        standby.GetTargTime = [] { return GetTargTime(); };
        installStandbyServices(&standby);
        services.SetTimer4NextAlarm = [] { SetTimer4NextAlarm(); };
    }
    // The installed pointer refers to a member of this fixture, so it is withdrawn before the
    // members are destroyed.
    ~ResumeAfterStop() override { installStandbyServices(nullptr); }

    RecordingResumeTimer timer;
    StandbyServices standby;
};

// Each expected resume lies two minutes before the next alarm: 7:00 gives 6:58, 6:30 gives 6:28
// and 8:15 gives 8:13.
TEST_F(ResumeAfterStop, StopArmsTheNextWakeUpNotTheOneThatJustRang)
{
    struct Case {
        const char* name;
        std::function<void()> settings;
        int stopAfterSeconds; // after the 7:00 firing on Monday 12 January
        QDateTime resume; // local
    };
    const Case cases[] = {
        { "daily, stopped inside the wake-up minute", [] {}, 40, at(2026, 1, 13, 6, 58) },
        { "daily, stopped at the last second of the minute", [] {}, 59, at(2026, 1, 13, 6, 58) },
        { "daily, stopped a few minutes later", [] {}, 300, at(2026, 1, 13, 6, 58) },
        { "weekly, Tuesday earlier", [] { setWeekly(3, 6, 30); }, 40, at(2026, 1, 13, 6, 28) },
        { "weekly, Tuesday off, Wednesday later",
            [] {
                // Weekday 3 is Tuesday and 4 is Wednesday; the count starts with Sunday as 1.
                setWeekly(3, 7, 0, false);
                setWeekly(4, 8, 15);
            },
            40, at(2026, 1, 14, 8, 13) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadDefaultSettings();
        c.settings();
        clock.set(at(2026, 1, 12, 6, 59, 30));
        startProgram();
        runUntil(at(2026, 1, 12, 7, 0, 0));
        ASSERT_EQ(AppState::instance().AlarmState, 1);
        runSeconds(c.stopAfterSeconds);
        // Arms recorded while starting and ringing are dropped, so the single entry checked below
        // comes from the stop.
        timer.arms.clear();
        engine->StopperAlarme();
        ASSERT_EQ(timer.arms.size(), 1);
        EXPECT_EQ(timer.arms.first(), c.resume.toUTC())
            << timer.arms.first().toString(Qt::ISODate).toStdString();
        EXPECT_GT(armedResumeUtc(), clock.now());
    }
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

} // namespace
