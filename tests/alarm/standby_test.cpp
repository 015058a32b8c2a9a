/*
 * Runs Standby against fakes for the clock, the power service, the resume timer and the user
 * interface, and at the end once against a mocked logind with this machine's own timer. A request
 * passes its checks, takes the wake-up time from the host, arms the resume two minutes before it
 * and starts a countdown of 2; ticks then bring the countdown down to the suspend. AppState is a
 * singleton that carries the alarm switch, the use counter and the countdown between these steps,
 * so the tests set it before they make a request. Time moves only when a test moves the fake
 * clock, and ticks are called by hand.
 */
#include "alarm/standby.h"

#include "core/app_state.h"
#include "core/ui_port.h"
#include "platform/logind_mock.h"
#include "platform/logind_power.h"
#include "platform/resume_timer.h"
#include "support/fake_clock.h"
#include "support/quiet_alarm_host.h"
#include "support/quiet_ui_port.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QList>
#include <QStringList>

#include <memory>

namespace {

// Has two ways to fail. With works off, both supported() and arm() say no, so a request can be
// turned down before the question. With refuseArm on, supported() still says yes and the failure
// comes at the arming itself.
class FakeResumeTimer final : public ResumeTimer {
public:
    bool supported(QString* why) override
    {
        // The caller may pass no string for the reason, so the pointer is tested before it is
        // written.
        if (!works && why)
            *why = QStringLiteral("no way to wake this machine");
        return works;
    }
    bool arm(const QDateTime& dueUtc, QString* error) override
    {
        if (!works || refuseArm) {
            if (error)
                *error = QStringLiteral("refused");
            return false;
        }
        // Refused attempts return before this line, so the size of arms counts successful armings.
        arms.append(dueUtc);
        return true;
    }
    void disarm() override { ++disarms; }

    bool works = true;
    bool refuseArm = false;
    QList<QDateTime> arms;
    int disarms = 0;
};

// Suspends nothing but writes down which of the two calls was made: "interactive" after a
// confirmation by the user, "quiet" when nobody is to be asked. Both report success.
class FakePower final : public PowerService {
public:
    bool canSuspend() override { return true; }
    bool suspend(QString*) override
    {
        suspends << QStringLiteral("quiet");
        return true;
    }
    bool suspendInteractively(QString*) override
    {
        suspends << QStringLiteral("interactive");
        return true;
    }
    void declareSystemInUse() override { }
    void setKeepAwake(bool) override { }
    void holdAwakeForAlarm(bool) override { }

    QStringList suspends;
};

// The main window as standby sees it: message boxes, the scroller and the OK/Cancel box.
class StandbyUi final : public QuietTestUiPort {
public:
    StandbyUi() { UiPort::install(this); }
    // Takes the pointer out again, so that no later test reaches a destroyed object through the
    // installed port.
    ~StandbyUi() override { UiPort::install(nullptr); }

    void addLabMess(const QString& text, const QString& level) override
    {
        // The level goes in front of the text, so one string comparison checks both, as in "alert:
        // " followed by the message.
        scroller << level + QStringLiteral(": ") + text;
    }
    void showMessage(const QString& text) override { messages << text; }
    bool askOkCancel(const QString& text) override
    {
        questions << text;
        return answerOk;
    }

    QStringList scroller;
    QStringList messages;
    QStringList questions;
    bool answerOk = true;
};

// A program at 23:00 in Berlin with the alarm on, a wake-up time, and the night standby built
// around it; nothing armed yet and the countdown at rest. The fixture is the standby's host: it
// hands over the wake-up time and counts the checklists.
class StandbyFixture : public ::testing::Test, public QuietStandbyHost {
protected:
    StandbyFixture()
        : clock(QDateTime(QDate(2026, 12, 21), QTime(23, 0), QTimeZone("Europe/Berlin")))
    {
        AppState& state = AppState::instance();
        // Well past the first uses: the request table shows the checklist at 3 and none at 4.
        state.settings.FirstTimer = 10;
        state.AlarmArmed = true;
        // -2 is the resting value. Ticks leave it there, while a confirmed request sets 2.
        state.SuspendCountdown = -2;
        target = clock.local(2026, 12, 22, 7, 0);
    }
    // Reads target at the time of the call, so a test changes the wake-up just by assigning
    // target.
    QDateTime GetTargTime() override { return target; }
    void showSleepChecklist() override { ++checklists; }

    void ticks(int n)
    {
        // The ticks come straight after one another and do not move the clock. A test that needs
        // time to pass calls clock.advance itself.
        for (int i = 0; i < n; ++i)
            standby->TimerSetTimer_Timer();
    }
    int countdown() const { return AppState::instance().SuspendCountdown; }

    TempProgramFolder folder;
    FakeClock clock;
    StandbyUi ui;
    FakeResumeTimer timer;
    FakePower power;
    // Must stay below power and timer, which have to exist when they are handed over here. target
    // is declared later and is not yet constructed at this point, so the constructor of Standby
    // must not ask this host for the wake-up time.
    std::unique_ptr<Standby> standby = std::make_unique<Standby>(*this, power, timer);
    QDateTime target;
    int checklists = 0;
};

QDateTime utc(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc());
}

} // namespace

// ---- When the computer wakes ----

TEST_F(StandbyFixture, ResumeIsDueTwoRealMinutesBeforeTheNextWakeUp)
{
    struct Case {
        const char* name;
        const char* zone;
        QDateTime now; // local wall clock in zone (built below)
        // May lie in the past: a daily time that has gone by today is expected to be moved to
        // tomorrow.
        QDate wakeDate; // the wake-up time as the schedule hands it over
        QTime wakeTime;
        QDateTime expectedUtc;
    };
    const auto at = [](const char* zone, int y, int mo, int d, int h, int mi) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone(zone));
    };
    // The expected times are the wake-up in UTC less two minutes. Berlin in winter is one hour
    // ahead, so 7:00 is 6:00 UTC and the resume 5:58; in summer it is 5:00 and 4:58. The skipped
    // 2:30 becomes the jump itself, 1:00 UTC, giving 0:58. The doubled 2:30 is taken in its summer
    // time form, 0:30 UTC, giving 0:28. With the wake-up one minute off, the resume is already a
    // minute past and is armed all the same, not moved to the next day.
    const Case cases[] = {
        { "daily time already gone today: tomorrow", "Europe/Berlin",
            at("Europe/Berlin", 2026, 12, 21, 23, 0), QDate(2026, 12, 21), QTime(7, 0),
            utc(2026, 12, 22, 5, 58) },
        { "daily time still ahead today", "Europe/Berlin", at("Europe/Berlin", 2026, 12, 22, 5, 0),
            QDate(2026, 12, 22), QTime(7, 0), utc(2026, 12, 22, 5, 58) },
        { "new year", "Europe/Berlin", at("Europe/Berlin", 2026, 12, 31, 23, 30), QDate(2026, 12, 31),
            QTime(7, 0), utc(2027, 1, 1, 5, 58) },
        { "spring forward: 7:00 is already summer time", "Europe/Berlin",
            at("Europe/Berlin", 2026, 3, 28, 23, 0), QDate(2026, 3, 28), QTime(7, 0),
            utc(2026, 3, 29, 4, 58) },
        { "spring forward: 2:30 does not exist, the clock passes it at 3:00", "Europe/Berlin",
            at("Europe/Berlin", 2026, 3, 28, 23, 0), QDate(2026, 3, 29), QTime(2, 30),
            utc(2026, 3, 29, 0, 58) },
        { "fall back: 7:00 is winter time again", "Europe/Berlin", at("Europe/Berlin", 2026, 10, 24, 23, 0),
            QDate(2026, 10, 24), QTime(7, 0), utc(2026, 10, 25, 5, 58) },
        { "fall back: 2:30 comes twice, wake before the first", "Europe/Berlin",
            at("Europe/Berlin", 2026, 10, 24, 23, 0), QDate(2026, 10, 25), QTime(2, 30),
            utc(2026, 10, 25, 0, 28) },
        { "half-hour zone at ten past", "Asia/Kolkata", at("Asia/Kolkata", 2026, 12, 21, 23, 10),
            QDate(2026, 12, 21), QTime(7, 0), utc(2026, 12, 22, 1, 28) },
        { "half-hour zone at twenty to", "Asia/Kolkata", at("Asia/Kolkata", 2026, 12, 21, 23, 40),
            QDate(2026, 12, 21), QTime(7, 0), utc(2026, 12, 22, 1, 28) },
        { "half-hour zone starting summer time", "Australia/Adelaide",
            at("Australia/Adelaide", 2026, 10, 3, 23, 0), QDate(2026, 10, 3), QTime(7, 0),
            utc(2026, 10, 3, 20, 28) },
        { "half-hour zone ending summer time", "Australia/Adelaide",
            at("Australia/Adelaide", 2026, 4, 4, 23, 0), QDate(2026, 4, 4), QTime(7, 0),
            utc(2026, 4, 4, 21, 28) },
        { "a wake-up one minute from now is already past its resume", "Europe/Berlin",
            at("Europe/Berlin", 2026, 12, 21, 22, 59), QDate(2026, 12, 21), QTime(23, 0),
            utc(2026, 12, 21, 21, 58) },
        { "the wake-up minute itself counts as not past", "Europe/Berlin",
            at("Europe/Berlin", 2026, 12, 22, 7, 0), QDate(2026, 12, 22), QTime(7, 0),
            utc(2026, 12, 22, 5, 58) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QTimeZone zone(c.zone);
        ASSERT_TRUE(zone.isValid());
        // A clock in the row's own zone that lives for one pass of the loop. The fixture's clock
        // keeps its Berlin time meanwhile.
        FakeClock local(c.now, zone);
        // The schedule builds its time in the clock's zone; a skipped time gives an invalid
        // QDateTime that still carries its date and time.
        target = QDateTime(c.wakeDate, c.wakeTime, zone);
        // The armings of earlier rows must go, or the size check and first() below would see them.
        timer.arms.clear();

        ASSERT_TRUE(standby->SetTimer4NextAlarm());
        ASSERT_EQ(timer.arms.size(), 1);
        EXPECT_EQ(timer.arms.first(), c.expectedUtc)
            << timer.arms.first().toString(Qt::ISODate).toStdString();
        // The due time is what was worked out and the armed time is what the timer accepted. After
        // a successful arming the two agree.
        EXPECT_EQ(standby->resumeDueUtc(), c.expectedUtc);
        EXPECT_EQ(standby->armedResumeUtc(), c.expectedUtc);
    }
}

TEST(StandbyTime, DateToFileTimeKeepsTheResumeDueInUtc)
{
    TempProgramFolder folder;
    FakeClock clock(
        QDateTime(QDate(2026, 12, 21), QTime(23, 0), QTimeZone("Asia/Kolkata")), QTimeZone("Asia/Kolkata"));
    QuietStandbyHost host;
    FakePower power;
    FakeResumeTimer timer;
    Standby standby(host, power, timer);
    // India is 5:30 ahead of UTC, so this local time is midnight UTC. Keeping the local digits
    // instead of the instant would give 5:30 and fail.
    standby.DateToFileTime(QDateTime(QDate(1970, 1, 1), QTime(5, 30), QTimeZone("Asia/Kolkata")));
    EXPECT_EQ(standby.resumeDueUtc(), utc(1970, 1, 1, 0, 0));
}

TEST(StandbyTime, BuildTimeJoinsItsSixParts)
{
    // The order is month, day, year, hour, minute, second, and nothing is padded: minute 5 and
    // second 9 stay single digits.
    EXPECT_EQ(BuildTime(12, 31, 2026, 23, 5, 9), QStringLiteral("12/31/2026 23:5:9"));
}

TEST(StandbyTime, MinuteBoundariesIgnoreSecondsAndCountAcrossMidnight)
{
    const QTimeZone berlin("Europe/Berlin");
    const auto at
        = [&](int d, int h, int mi, int s) { return QDateTime(QDate(2026, 12, d), QTime(h, mi, s), berlin); };
    // Just 3 minutes and 1 second pass here, but with the seconds dropped it is 23:00 to 23:04,
    // hence 4.
    EXPECT_EQ(wallClockMinutesBetween(at(21, 23, 0, 59), at(21, 23, 4, 0)), 4);
    // 58 minutes to midnight and 420 after it make 478.
    EXPECT_EQ(wallClockMinutesBetween(at(21, 23, 2, 40), at(22, 7, 0, 0)), 478);
    // Half a minute past the wake-up still gives 0. The result turns negative at the next full
    // minute, which is why a wake-up minute counts as not past until it is over.
    EXPECT_EQ(wallClockMinutesBetween(at(22, 7, 0, 30), at(22, 7, 0, 0)), 0);
    EXPECT_EQ(wallClockMinutesBetween(at(22, 7, 1, 0), at(22, 7, 0, 0)), -1);
}

TEST_F(StandbyFixture, UnclogLeavesNoResumeAheadToSpeakOf)
{
    ASSERT_TRUE(standby->UnclogWaitableTimer());
    ASSERT_EQ(timer.arms.size(), 1);
    // The fake clock stands still during the call, so the one second can be compared exactly.
    EXPECT_EQ(timer.arms.first(), clock.nowUtc().addSecs(1));
    EXPECT_EQ(standby->resumeDueUtc(), clock.nowUtc().addSecs(1));
}

// ---- The standby request ----

TEST_F(StandbyFixture, RequestGoesThroughItsChecksInOrder)
{
    struct Case {
        const char* name;
        // At 3 the checklist comes up, unless one of the two flags below is set; at 4 it no longer
        // does.
        int firstTimer;
        // True when the request comes back from the checklist's OK. It keeps the checklist from
        // showing again but not the question.
        bool checkedtoday;
        // True for the request after sleep music. It drops both the checklist and the question,
        // and turns the too short message from a box into a scroller alert. The other refusals
        // still use a box.
        bool skipchecks;
        int minutesAhead;
        bool alarmArmed;
        // Off makes the request fail before the question; armRefused below makes it fail after the
        // OK. The expected number of questions, 0 against 1, tells the two apart.
        bool timerWorks;
        bool armRefused;
        bool answerOk;
        // expected
        int checklists;
        int questions;
        // Empty means that no box at all may appear; the same goes for the scroller text below.
        QString message;
        QString scroller;
        bool countdownStarted;
    };
    const QString none;
    const Case cases[] = {
        { "first uses: the checklist first", 3, false, false, 480, true, true, false, true, 1, 0, none, none,
            false },
        { "the checklist's OK leads to the confirmation", 3, true, false, 480, true, true, false, true, 0, 1,
            none, none, true },
        { "later uses: straight to the confirmation", 4, false, false, 480, true, true, false, true, 0, 1,
            none, none, true },
        { "three minutes ahead is too short", 10, false, false, 3, true, true, false, true, 0, 0,
            StandbyText::TooShortBox, none, false },
        { "too short after sleep music: a scroller alert", 10, false, true, 3, true, true, false, true, 0, 0,
            none, QStringLiteral("alert: ") + StandbyText::TooShortAlert, false },
        { "four minutes ahead is accepted", 10, false, false, 4, true, true, false, true, 0, 1, none, none,
            true },
        { "alarm off", 10, false, false, 480, false, true, false, true, 0, 0, StandbyText::AlarmOff, none,
            false },
        { "alarm off after sleep music: still a box", 10, false, true, 480, false, true, false, true, 0, 0,
            StandbyText::AlarmOff, none, false },
        { "cancelled", 10, false, false, 480, true, true, false, false, 0, 1, none, none, false },
        { "no way to resume: said before asking", 10, false, false, 480, true, false, false, true, 0, 0,
            StandbyText::Unsupported, none, false },
        { "no way to resume after sleep music", 10, false, true, 480, true, false, false, true, 0, 0,
            StandbyText::Unsupported, none, false },
        { "arming refused: no standby", 10, false, false, 480, true, true, true, true, 0, 1,
            StandbyText::Unsupported, none, false },
        { "after sleep music: no checklist, no confirmation", 3, false, true, 480, true, true, false, true, 0,
            0, none, none, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppState& state = AppState::instance();
        state.settings.FirstTimer = c.firstTimer;
        state.AlarmArmed = c.alarmArmed;
        // A row that was accepted leaves the countdown at 2, which would make the next row look
        // accepted too.
        state.SuspendCountdown = -2;
        timer.works = c.timerWorks;
        timer.refuseArm = c.armRefused;
        timer.arms.clear();
        ui.answerOk = c.answerOk;
        ui.messages.clear();
        ui.scroller.clear();
        ui.questions.clear();
        checklists = 0;
        // The clock stands at 23:00:00, so 3 gives 23:03, which is refused, and 4 gives 23:04, the
        // shortest wait accepted. Its resume is due at 23:02, still two minutes away.
        target = clock.now().addSecs(c.minutesAhead * 60);

        standby->PrepareStandBy(c.checkedtoday, c.skipchecks);

        EXPECT_EQ(checklists, c.checklists);
        EXPECT_EQ(ui.questions.size(), c.questions);
        EXPECT_EQ(ui.messages, c.message.isEmpty() ? QStringList() : QStringList { c.message });
        EXPECT_EQ(ui.scroller, c.scroller.isEmpty() ? QStringList() : QStringList { c.scroller });
        EXPECT_EQ(countdown(), c.countdownStarted ? 2 : -2);
        // The countdown and the arming go together: a request that was refused, cancelled or
        // failed to arm must leave neither behind.
        EXPECT_EQ(timer.arms.size(), c.countdownStarted ? 1 : 0);
        if (c.countdownStarted) {
            EXPECT_EQ(timer.arms.first(), target.toUTC().addSecs(-120));
        }
    }
}

TEST_F(StandbyFixture, ConfirmationNamesTheWakeUpAndTheTimeLeft)
{
    // At 23:02:40 there are 7 hours, 57 minutes and 20 seconds left. The text says 58 minutes,
    // because the seconds of the current minute are dropped.
    clock.set(clock.local(2026, 12, 21, 23, 2, 40));
    standby->PrepareStandBy(false, false);
    ASSERT_EQ(ui.questions.size(), 1);
    EXPECT_EQ(ui.questions.first(),
        QStringLiteral(
            "According to your current alarm settings, your computer will go in standby and recover "
            "only at:\n\n  12/22/26 7:00:00 AM\n  or in about 7 hour(s) and 58 minute(s).\n\n"
            "If this is NOT correct, click cancel and double-check your alarm settings.\n\n"
            "Otherwise, make sure your speakers are ON and the volume is up and click OK. Also, make "
            "sure all other programs are closed since if one of them makes an Internet request when "
            "the computer boots up in the morning and Internet is not available, this will freeze your "
            "computer and, therefore, Solvane. Sleep well!"));
}

// ---- The countdown ----

TEST_F(StandbyFixture, SuspendComesAtTheSecondTickAndOnlyOnce)
{
    standby->PrepareStandBy(false, false);
    ASSERT_EQ(countdown(), 2);
    // The suspend belongs to the tick that takes 1 to 0. Two more ticks run the countdown down to
    // -2, where it stays, so further ticks cannot suspend the computer again.
    const QList<int> expected { 1, 0, -1, -2, -2, -2 };
    const QList<int> expectedSuspends { 0, 1, 1, 1, 1, 1 };
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        standby->TimerSetTimer_Timer();
        EXPECT_EQ(countdown(), expected[i]);
        EXPECT_EQ(power.suspends.size(), expectedSuspends[i]);
    }
    EXPECT_EQ(power.suspends, QStringList { QStringLiteral("interactive") });
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(StandbyFixture, AtStartTheCountdownNeverSuspends)
{
    // Starting at 0 skips the step from 1 to 0, so the ticks pass through -1 to -2 without a
    // suspend.
    AppState::instance().SuspendCountdown = 0;
    ticks(5);
    EXPECT_EQ(countdown(), -2);
    EXPECT_TRUE(power.suspends.isEmpty());
}

TEST_F(StandbyFixture, AfterSleepMusicTheSuspendAsksNobody)
{
    // The second argument is remembered until the suspend two ticks later, which then uses the
    // quiet call.
    standby->PrepareStandBy(false, true);
    ticks(2);
    EXPECT_EQ(power.suspends, QStringList { QStringLiteral("quiet") });
}

TEST_F(StandbyFixture, AOneTickCountdownAfterArmingSuspendsAtTheFirstTick)
{
    // The setup wizard's standby test: arm three minutes ahead, then one tick.
    standby->DateToFileTime(clock.now().addSecs(180));
    // DateToFileTime just sets the due time, here exactly 180 seconds ahead with no two minutes
    // taken off. It is this call that hands it to the timer.
    ASSERT_TRUE(standby->ArmResumeTimer(0));
    standby->startSuspendCountdown(1);
    ticks(1);
    EXPECT_EQ(power.suspends, QStringList { QStringLiteral("interactive") });
}

TEST_F(StandbyFixture, NoSuspendWithoutAResumeAhead)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        { "nothing armed", [] {} },
        { "the last arming failed",
            [this] {
                timer.refuseArm = true;
                standby->DateToFileTime(clock.now().addSecs(600));
                standby->ArmResumeTimer(0);
            } },
        { "only the one-second re-arm", [this] { standby->UnclogWaitableTimer(); } },
        { "the resume time went by while waiting",
            [this] {
                standby->DateToFileTime(clock.now().addSecs(60));
                standby->ArmResumeTimer(0);
                clock.advance(120);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Standby has no armed resume, so a row cannot pass or fail on what the row before
        // it armed.
        standby = std::make_unique<Standby>(*this, power, timer); // nothing armed yet
        // Must come before arrange(), because the second row switches the refusal on for itself.
        timer.refuseArm = false;
        power.suspends.clear();
        ui.messages.clear();

        c.arrange();
        // For the one-second re-arm this brings the clock exactly to the due time, and a resume
        // due now no longer counts as ahead.
        clock.advance(1);
        standby->startSuspendCountdown(1);
        // The first tick is the one that would suspend. The other two show that the message comes
        // once and is not repeated.
        ticks(3);

        EXPECT_TRUE(power.suspends.isEmpty());
        EXPECT_EQ(ui.messages, QStringList { StandbyText::Unsupported });
    }
}

// ---- With the real logind (on a private bus) and the real resume timer ----

TEST(StandbyOnThisMachine, SuspendsThroughLogindOnlyWhenTheResumeIsArmed)
{
    TempProgramFolder folder;
    const QTimeZone berlin("Europe/Berlin");
    // Starts from the computer's own time, since the timer below may be the machine's own and
    // needs a due time that is really ahead.
    FakeClock clock(QDateTime::currentDateTime(), berlin);
    StandbyUi ui;
    LogindMock mock;
    ASSERT_TRUE(mock.error().empty()) << mock.error();
    LogindPower power(mock.connection(QStringLiteral("standby")));

    AlarmTimerFdResumeTimer ownTimer;
    // Whether the machine can wake itself differs from one to the next, so the test checks one of
    // two outcomes instead of being skipped.
    const bool canArm = ownTimer.supported();
    FakeResumeTimer noTimer;
    noTimer.works = false;

    // Ten minutes pass the too short check and leave the resume eight minutes ahead.
    const QDateTime wakeUp = clock.now().addSecs(600);
    class WakeUpIn10Minutes final : public QuietStandbyHost {
    public:
        explicit WakeUpIn10Minutes(const QDateTime& at)
            : m_at(at)
        {
        }
        QDateTime GetTargTime() override { return m_at; }

    private:
        QDateTime m_at;
    } host(wakeUp);
    // The cast gives both branches the common base type. Without it the two unrelated timer
    // classes would not fit in one conditional expression.
    Standby standby(host, power, canArm ? static_cast<ResumeTimer&>(ownTimer) : noTimer);
    AppState::instance().settings.FirstTimer = 10;
    AppState::instance().AlarmArmed = true;
    AppState::instance().SuspendCountdown = -2;
    ui.answerOk = true;

    standby.PrepareStandBy(false, false);
    // The suspend is due at the second tick; the third would show up as an extra call in the count
    // at the end.
    for (int i = 0; i < 3; ++i)
        standby.TimerSetTimer_Timer();

    if (canArm) {
        EXPECT_TRUE(ui.messages.isEmpty());
        EXPECT_EQ(standby.armedResumeUtc(), wakeUp.toUTC().addSecs(-120));
        // True is logind's interactive flag. The call travels over the bus, so the test waits for
        // it to show up in the mock's log.
        EXPECT_TRUE(waitForCall(mock, QStringLiteral("Suspend True")))
            << mock.calls().join(QLatin1Char('|')).toStdString();
    } else {
        EXPECT_EQ(ui.messages, QStringList { StandbyText::Unsupported });
        EXPECT_FALSE(mock.calls().join(QLatin1Char('|')).contains(QStringLiteral("Suspend")));
    }

    // The same request on a machine that cannot resume: logind never hears of it.
    Standby noResume(host, power, noTimer);
    ui.messages.clear();
    noResume.PrepareStandBy(false, false);
    // These ticks would suspend if the refused request had started a countdown.
    for (int i = 0; i < 3; ++i)
        noResume.TimerSetTimer_Timer();
    EXPECT_EQ(ui.messages, QStringList { StandbyText::Unsupported });
    // The log covers both requests, so the one suspend allowed here is that of the first.
    const int suspends = static_cast<int>(mock.calls().filter(QStringLiteral("Suspend")).size());
    EXPECT_EQ(suspends, canArm ? 1 : 0);
}
