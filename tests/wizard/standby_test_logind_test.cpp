// The wizard's standby test against logind on a private bus: the suspend request reaches logind
// without the user being asked, and the sleep logind announces (PrepareForSleep, the clock jumping
// by the time slept, PrepareForSleep(false)) gives the verdict.
#include "wizard/standby_test.h"

#include "alarm/standby.h"
#include "platform/logind_mock.h"
#include "platform/logind_power.h"
#include "platform/resume_timer.h"
#include "support/fake_clock.h"
#include "support/quiet_alarm_host.h"
#include "support/temp_program_folder.h"
#include "wizard/wizard_steps.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

namespace {

class ArmedResumeTimer final : public ResumeTimer {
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

class Host final : public StandbyTestHost {
public:
    void playDefaultSound() override { }
    void revive() override { ++revives; }
    void showWizard() override { }
    void showNotice(const QString&, std::function<void()> afterOk) override
    {
        if (afterOk)
            afterOk();
    }
    void stepDecided(const QString& step) override { steps << step; }
    int revives = 0;
    QStringList steps;
};

TEST(StandbyTestOnLogind, ASuspendThreeMinutesLongIsASuccess)
{
    LogindMock logind;
    ASSERT_TRUE(logind.error().empty()) << logind.error();
    TempProgramFolder folder;
    FakeClock clock(QDateTime(QDate(2026, 12, 26), QTime(23, 58, 30), QTimeZone("Europe/Berlin")));
    LogindPower power(logind.connection(QStringLiteral("power")));
    ArmedResumeTimer timer;
    QuietStandbyHost standbyHost;
    Standby standby(standbyHost, power, timer);

    Host host;
    StandbyTest test(host, standby);
    test.TestStandby_Click();
    clock.advance(1);
    standby.TimerSetTimer_Timer(); // the main window's countdown tick asks for the suspend
    test.TimerSetup_Timer();
    QDeadlineTimer deadline(10000);
    while (
        !logind.calls().join(QLatin1Char('|')).contains(QLatin1String("Suspend")) && !deadline.hasExpired())
        QTest::qWait(20);
    EXPECT_TRUE(logind.calls().join(QLatin1Char('|')).contains(QLatin1String("Suspend")))
        << logind.calls().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(clock.nowUtc().secsTo(timer.due), 179);

    // The night: logind says the system sleeps, the wall clock moves on past midnight, and
    // logind says it is back.
    QSignalSpy resumed(&power, &PowerService::resumed);
    logind.emitPrepareForSleep(true);
    clock.advance(184);
    logind.emitPrepareForSleep(false);
    ASSERT_TRUE(resumed.wait(10000));
    test.TimerSetup_Timer();
    EXPECT_EQ(host.steps, QStringList { WizardSteps::YesPowerMan });
    EXPECT_EQ(host.revives, 1);
}

}
