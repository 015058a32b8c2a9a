// A laptop in standby for the night, woken by the resume timer with its lid closed: the
// program holds logind's lid-switch and sleep block from that wake until the alarm is stopped.
#include "alarm/alarm_fixture.h"
#include "alarm/standby.h"
#include "platform/logind_mock.h"
#include "platform/logind_power.h"
#include "platform/power.h"

#include <QDeadlineTimer>

namespace {

class RecordingResumeTimer final : public ResumeTimer {
public:
    bool supported(QString*) override { return true; }
    bool arm(const QDateTime& dueUtc, QString*) override
    {
        due = dueUtc;
        return true;
    }
    void disarm() override { }
    QDateTime due;
};

class TimedResumeWithLogind : public AlarmScenario {
protected:
    TimedResumeWithLogind()
    {
        host.standby = &standby;
        host.armResume = [this] { standby.SetTimer4NextAlarm(); };
    }

    // Lets the event loop run until logind lists exactly these inhibitors.
    bool waitForInhibitors(const QStringList& wanted)
    {
        QDeadlineTimer deadline(10000);
        while (mock.inhibitors() != wanted) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(20);
        }
        return true;
    }

    LogindMock mock;
    RecordingResumeTimer timer;
    ScheduleStandbyHost standbyHost;
    QuietPowerService noSuspend;
    Standby standby { standbyHost, noSuspend, timer };
};

TEST_F(TimedResumeWithLogind, LidAndSleepAreHeldFromTheWakeUntilTheStop)
{
    ASSERT_TRUE(mock.error().empty()) << mock.error();
    LogindPower power(mock.connection(QStringLiteral("power")));
    host.power = &power;
    const QStringList held { QStringLiteral("handle-lid-switch:sleep block") };

    clock.set(at(2026, 1, 11, 23, 0));
    startProgram();
    ASSERT_TRUE(standby.SetTimer4NextAlarm());
    ASSERT_EQ(timer.due, at(2026, 1, 12, 6, 58).toUTC());
    runSeconds(5);
    EXPECT_TRUE(mock.inhibitors().isEmpty()); // nothing held through the evening

    // The resume timer wakes the computer at 6:58.
    clock.set(at(2026, 1, 12, 6, 58, 0));
    runSeconds(1);
    ASSERT_TRUE(waitForInhibitors(held)) << mock.inhibitors().join(QLatin1Char('|')).toStdString();

    runUntil(at(2026, 1, 12, 7, 0, 20));
    ASSERT_EQ(firings().size(), 1);
    engine->SnoozerAlarme();
    runSeconds(30);
    EXPECT_TRUE(waitForInhibitors(held));

    engine->StopperAlarme();
    EXPECT_TRUE(mock.waitForNoInhibitors()) << mock.inhibitors().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(power.alarmHoldHeld());
}

} // namespace
