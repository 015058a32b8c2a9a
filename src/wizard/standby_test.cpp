/*
 * Tests whether the computer sleeps and wakes by itself, judging by the clock. TestStandby_Click
 * shows a notice, and closing it runs begin, which starts one-second ticks, arms the resume timer
 * and then starts the countdown to the suspend. No tick arrives during sleep, so a long gap
 * between two ticks in TimerSetup_Timer is the time slept. Every outcome goes through decide,
 * which stops the ticks and names the wizard's next step.
 */
#include "wizard/standby_test.h"

#include "alarm/standby.h"
#include "core/app_state.h"
#include "core/logging.h"
#include "core/trap.h"
#include "platform/clock.h"
#include "wizard/wizard_steps.h"

#include <QCoreApplication>

const QString StandbyTest::ImportantNotice
    = QStringLiteral("IMPORTANT: if you use AOL instant messenger, please shut it down from the taskbar (by "
                     "right-clicking it and "
                     "selecting 'exit'), that program may crash Solvane when doing the auto-standby and "
                     "restore sequence.")
    + QLatin1Char('\n')
    + QStringLiteral("Remember! It's important to wait a full 4 minutes before doing anything, in order to "
                     "let Solvane perform this "
                     "standby & recover test. IT'S RECOMMENDED TO SAVE ALL YOUR WORK BEFORE PROCEEDING. "
                     "Click ok to proceed with the "
                     "test.");

const QString StandbyTest::RefusedNotice
    = QStringLiteral("For some reason, your computer refused to go in standby (suspend) mode. The next step "
                     "will explain you how to "
                     "adjust suspend modes to fix that situation.");

StandbyTest::StandbyTest(StandbyTestHost& host, Standby& standby, QObject* parent)
    : QObject(parent)
    , m_host(host)
    , m_standby(standby)
{
    TimerSetup.setInterval(1000);
    TimerSetup.setTimerType(Qt::PreciseTimer);
    connect(&TimerSetup, &QTimer::timeout, this, &StandbyTest::TimerSetup_Timer);
}

void StandbyTest::TestStandby_Click()
{
    trapped(
        QStringLiteral("teststandby_Click"),
        [&](int& line) {
            line = 2;
            AppState::instance().AlarmStopped = true;
            line = 3;
            m_host.playDefaultSound();
            line = 4;
            // Returns at once; begin runs later, from the closed box, so this object must outlive
            // the notice.
            m_host.showNotice(ImportantNotice, [this] { begin(); });
        },
        TrapPolicy::UnlessTestMode, TrapText::Ligne);
}

void StandbyTest::begin()
{
    trapped(
        QStringLiteral("teststandby_Click"),
        [&](int& line) {
            const QDateTime now = Clock::instance().now();
            line = 5;
            m_standby.DateToFileTime(now.addSecs(180));
            line = 6;
            QCoreApplication::processEvents();
            line = 7;
            // The first tick is compared with this time, so it is taken right before the timer
            // starts.
            CounterTestStandby = Clock::instance().nowUtc();
            TimerSetup.start();
            // Ten ticks to fall asleep: each tick takes one off, and the tenth, after about ten
            // seconds awake, reaches 0 and counts as a refusal.
            SupposedToSus = 10;
            line = 8;
            // The resume is armed before the suspend can be asked for, and a resume that cannot be
            // armed asks for none: nobody is left asleep by the test.
            if (!m_standby.ArmResumeTimer(0)) {
                SaveLog(QStringLiteral("The standby test could not arm the resume timer"));
                // The ticks are already running here; decide stops them.
                decide(WizardSteps::InstructionsStandby);
                return;
            }
            line = 9;
            m_standby.startSuspendCountdown(1);
        },
        TrapPolicy::UnlessTestMode, TrapText::Ligne);
}

void StandbyTest::TimerSetup_Timer()
{
    trapped(
        QStringLiteral("TimerSetup_Timer"),
        [&](int& line) {
            line = 1;
            SaveLog(QStringLiteral("Passed in timersetup"));
            line = 2;
            if (SupposedToSus >= 0)
                --SupposedToSus;
            line = 3;
            if (SupposedToSus == 0) {
                AppState::instance().SuspendCountdown = 0;
                m_host.showNotice(RefusedNotice, {});
                // The notice does not wait for its OK, so the S1 step appears while the box is
                // still open.
                decide(WizardSteps::S1);
                return;
            }
            line = 4;
            // The gap is measured on the wall clock in UTC, so a test across midnight or a change of
            // daylight-saving time still sees how long the computer slept.
            const QDateTime now = Clock::instance().nowUtc();
            const qint64 gap = CounterTestStandby.secsTo(now);
            // Awake, ticks are about 1 second apart, and up to 3 allows for a busy machine. The
            // reference time moves on with each tick, so short delays do not add up to a false
            // sleep.
            if (gap <= 3) {
                CounterTestStandby = now;
                return;
            }
            line = 5;
            SaveLog(QStringLiteral("There was some sleep detected in timersetup"));
            m_host.showWizard();
            CounterTestStandby = now;
            // The resume is armed 180 seconds after begin. Falling asleep after 5 seconds and
            // waking on time gives a gap near 175, a success. A gap of 60 means it woke too early,
            // and 300 that it did not wake on time. The limits themselves fall outside: 130 is too
            // early, 235 too late.
            if (gap > 130 && gap < 235) {
                m_host.revive();
                AppState::instance().AlarmStopped = true;
                m_host.playDefaultSound();
                decide(WizardSteps::YesPowerMan);
            } else if (gap >= 235) {
                decide(WizardSteps::InstructionsStandby);
            } else {
                decide(WizardSteps::TooEarly);
            }
        },
        TrapPolicy::UnlessTestMode, TrapText::Ligne);
}

void StandbyTest::decide(const QString& step)
{
    // Stopped before the wizard is told, so that no later tick can replace the step just decided.
    TimerSetup.stop();
    m_host.stepDecided(step);
}
