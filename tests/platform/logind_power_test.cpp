/*
 * Runs LogindPower against LogindMock and compares two views: what the object says of its own
 * holds, and which calls and inhibitors the mock has recorded. Requests are sent without waiting
 * for logind's answer, so the tests poll with a deadline while the event loop runs. Letting go is
 * different: the object's own flag must drop within the call, while the mock's list is given time
 * to empty. A mock that failed to start ends its test at the error() check, before the object is
 * built.
 */
#include "platform/logind_power.h"

#include "platform/logind_mock.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

// Compares the whole list, so an inhibitor too many fails as surely as a missing one: two stacked
// "idle:sleep block" entries never equal the one wanted, and the deadline passes. An entry reads
// as what is blocked, then the mode.
bool waitForInhibitors(LogindMock& mock, const QStringList& wanted)
{
    QDeadlineTimer deadline(10000);
    while (mock.inhibitors() != wanted) {
        if (deadline.hasExpired())
            return false;
        // qWait runs the event loop between two looks, which lets D-Bus replies reach the object;
        // a plain sleep would hold them back.
        QTest::qWait(20);
    }
    return true;
}

// Requests go out without waiting; their holds come with logind's answer.
template <typename Held> bool waitUntilHeld(Held held)
{
    // The condition is looked at before the deadline, so a hold that is already there returns
    // without a wait, and one that came during the last wait still counts.
    QDeadlineTimer deadline(10000);
    while (!held()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

} // namespace

TEST(LogindPower, ReadsTheSuspendAnswerThroughTheOverriddenBus)
{
    struct Case {
        QByteArray parameters;
        QString answer;
        bool canSuspend;
    };
    // "challenge" means that logind would ask for authorisation first, so suspending still counts
    // as possible; "no" and "na" both mean that it is not.
    const Case cases[] = {
        { R"({"CanSuspend": "yes"})", QStringLiteral("yes"), true },
        { R"({"CanSuspend": "challenge"})", QStringLiteral("challenge"), true },
        { R"({"CanSuspend": "no"})", QStringLiteral("no"), false },
        { R"({"CanSuspend": "na"})", QStringLiteral("na"), false },
    };
    for (const Case& c : cases) {
        LogindMock mock(c.parameters);
        ASSERT_TRUE(mock.error().empty()) << mock.error();
        qputenv("SOLVANE_SYSTEM_BUS_ADDRESS", mock.address().toUtf8());
        LogindPower power;
        // Unset straight after construction: the override has to be picked up by the constructor,
        // and no later test is led to a bus that ends with this mock.
        qunsetenv("SOLVANE_SYSTEM_BUS_ADDRESS");
        EXPECT_EQ(power.suspendAbility(), c.answer);
        EXPECT_EQ(power.canSuspend(), c.canSuspend);
    }
}

TEST(LogindPower, NoLogindMeansNoAnswerAndNoSuspend)
{
    QDBusConnection dead
        = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("dead"));
    LogindPower offline(dead);
    // A null and an empty QString compare equal, so either passes as no answer.
    EXPECT_EQ(offline.suspendAbility(), QString());
    EXPECT_FALSE(offline.canSuspend());
    QString error;
    // With no bus the request cannot even be sent, so the failure comes back from the call itself,
    // with a text. A refusal by logind comes later, through suspendFailed.
    EXPECT_FALSE(offline.suspend(&error));
    EXPECT_FALSE(error.isEmpty());
    // Qt keeps a named connection in a process-wide table until it is disconnected by name.
    QDBusConnection::disconnectFromBus(QStringLiteral("dead"));
}

TEST(LogindPower, SuspendIsRequestedInteractiveOnlyWhenAsked)
{
    LogindMock mock;
    ASSERT_TRUE(mock.error().empty()) << mock.error();
    LogindPower power(mock.connection(QStringLiteral("power")));
    ASSERT_TRUE(power.suspend());
    // The recorded call is the method's name and its argument in Python's spelling; the argument
    // is logind's "interactive" flag, which allows it to ask the user for authorisation.
    EXPECT_TRUE(waitForCall(mock, QStringLiteral("Suspend False")))
        << mock.calls().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(power.suspendInteractively());
    EXPECT_TRUE(waitForCall(mock, QStringLiteral("Suspend True")))
        << mock.calls().join(QLatin1Char('|')).toStdString();
}

TEST(LogindPower, KeepAwakeHoldsAnInhibitorUntilReleased)
{
    LogindMock mock;
    ASSERT_TRUE(mock.error().empty()) << mock.error();
    LogindPower power(mock.connection(QStringLiteral("power")));

    // Repeats are tried in both states: the second request goes out while the first is unanswered,
    // the third once the hold is there. Neither may add an entry to the mock's list.
    power.setKeepAwake(true);
    power.setKeepAwake(true); // a second request does not stack a second inhibitor
    EXPECT_TRUE(waitUntilHeld([&] { return power.keepAwakeHeld(); }));
    power.setKeepAwake(true);
    EXPECT_TRUE(waitForInhibitors(mock, { QStringLiteral("idle:sleep block") }))
        << mock.inhibitors().join(QLatin1Char('|')).toStdString();

    power.setKeepAwake(false);
    // Checked with no wait, as the object gives up its hold within the call. The mock notices when
    // the descriptor is closed, hence the wait that follows.
    EXPECT_FALSE(power.keepAwakeHeld());
    EXPECT_TRUE(mock.waitForNoInhibitors()) << mock.inhibitors().join(QLatin1Char('|')).toStdString();
}

TEST(LogindPower, OurOwnInhibitorsAreGoneBeforeOurSuspend)
{
    LogindMock mock;
    ASSERT_TRUE(mock.error().empty()) << mock.error();
    LogindPower power(mock.connection(QStringLiteral("power")));
    power.setKeepAwake(true);
    power.declareSystemInUse();
    EXPECT_TRUE(waitUntilHeld([&] { return power.inUseHeld() && power.keepAwakeHeld(); }));
    // Keep-awake and in-use are separate inhibitors, so both have to be let go below.
    EXPECT_EQ(mock.inhibitors().size(), 2);

    // A block inhibitor on sleep stands in the way of a suspend, also of one's own. No event loop
    // runs between this call and the two flag checks, so suspend() itself must drop the holds.
    ASSERT_TRUE(power.suspend());
    EXPECT_FALSE(power.keepAwakeHeld());
    EXPECT_FALSE(power.inUseHeld());
    EXPECT_TRUE(waitForCall(mock, QStringLiteral("Suspend False")));
    EXPECT_TRUE(mock.waitForNoInhibitors());
}

TEST(LogindPower, SleepAndResumeSignalsArePassedOn)
{
    LogindMock mock;
    ASSERT_TRUE(mock.error().empty()) << mock.error();
    LogindPower power(mock.connection(QStringLiteral("power")));
    QSignalSpy sleeping(&power, &PowerService::aboutToSleep);
    QSignalSpy resumed(&power, &PowerService::resumed);

    // logind's PrepareForSleep carries true before the sleep and false after it. The counts check
    // that each value raises its own signal and not the other's as well.
    mock.emitPrepareForSleep(true);
    ASSERT_TRUE(sleeping.wait(10000));
    EXPECT_EQ(resumed.count(), 0);

    mock.emitPrepareForSleep(false);
    ASSERT_TRUE(resumed.wait(10000));
    EXPECT_EQ(sleeping.count(), 1);
}

TEST(LogindPower, ARefusedSuspendIsReported)
{
    LogindMock mock;
    ASSERT_TRUE(mock.error().empty()) << mock.error();
    // The replacement body is Python that raises a D-Bus error; "b" is the flag Suspend takes, and
    // the empty signature means no return value. It must be in place before suspend() sends its
    // call.
    ASSERT_TRUE(mock.replaceMethod(QStringLiteral("Suspend"), QStringLiteral("b"), QString(),
        QStringLiteral("raise dbus.exceptions.DBusException('Operation not permitted', "
                       "name='org.freedesktop.DBus.Error.AccessDenied')")));
    LogindPower power(mock.connection(QStringLiteral("power")));
    QSignalSpy failed(&power, &PowerService::suspendFailed);
    ASSERT_TRUE(power.suspend()); // sent; the refusal comes back later
    ASSERT_TRUE(failed.wait(10000));
    EXPECT_TRUE(failed.first().first().toString().contains(QStringLiteral("Operation not permitted")));
}

TEST(LogindPower, InUseLastsForAWhileAfterTheLastDeclaration)
{
    LogindMock mock;
    ASSERT_TRUE(mock.error().empty()) << mock.error();
    LogindPower power(mock.connection(QStringLiteral("power")));
    // The hold has to run out within the ten seconds polled below.
    power.setInUseHold(300);

    power.declareSystemInUse();
    power.declareSystemInUse(); // renews, does not stack
    EXPECT_TRUE(waitUntilHeld([&] { return power.inUseHeld(); }));
    EXPECT_EQ(mock.inhibitors(), QStringList { QStringLiteral("idle:sleep block") });

    QDeadlineTimer deadline(10000);
    // Nothing here releases the hold: it must end by itself while the event loop runs.
    while (power.inUseHeld() && !deadline.hasExpired())
        QTest::qWait(20);
    EXPECT_FALSE(power.inUseHeld());
    EXPECT_TRUE(mock.waitForNoInhibitors());
}

TEST(LogindPower, AlarmHoldKeepsTheLidAndSleepRequestsFromSuspending)
{
    LogindMock mock;
    ASSERT_TRUE(mock.error().empty()) << mock.error();
    LogindPower power(mock.connection(QStringLiteral("power")));
    // Closing the lid has a lock type of its own in logind, so it is named beside sleep. Unlike
    // keep-awake, the alarm hold leaves idle alone.
    const QStringList held { QStringLiteral("handle-lid-switch:sleep block") };

    power.holdAwakeForAlarm(true);
    power.holdAwakeForAlarm(true); // asked again at the next minute: still one
    QDeadlineTimer deadline(10000);
    while (!power.alarmHoldHeld() && !deadline.hasExpired())
        QTest::qWait(20);
    ASSERT_TRUE(power.alarmHoldHeld());
    power.holdAwakeForAlarm(true);
    EXPECT_TRUE(waitForInhibitors(mock, held)) << mock.inhibitors().join(QLatin1Char('|')).toStdString();

    power.holdAwakeForAlarm(false);
    EXPECT_FALSE(power.alarmHoldHeld());
    EXPECT_TRUE(mock.waitForNoInhibitors()) << mock.inhibitors().join(QLatin1Char('|')).toStdString();
}

TEST(LogindPower, AlarmHoldLetGoBeforeItsAnswerCameIsNotKept)
{
    LogindMock mock;
    ASSERT_TRUE(mock.error().empty()) << mock.error();
    LogindPower power(mock.connection(QStringLiteral("power")));
    // The event loop does not run between these two calls, so the release meets a request that has
    // no answer yet.
    power.holdAwakeForAlarm(true);
    power.holdAwakeForAlarm(false); // the alarm was stopped at once
    // The mock answers the request that is already on its way...
    QDeadlineTimer deadline(10000);
    // Waits for the recorded call and not for the inhibitor, which may come and go between two
    // looks.
    while (!mock.calls().join(QLatin1Char('|')).contains(QStringLiteral("handle-lid-switch:sleep"))
        && !deadline.hasExpired())
        QTest::qWait(20);
    ASSERT_TRUE(mock.calls().join(QLatin1Char('|')).contains(QStringLiteral("handle-lid-switch:sleep")));
    // ...and the descriptor it brings back is closed, not kept.
    EXPECT_TRUE(mock.waitForNoInhibitors()) << mock.inhibitors().join(QLatin1Char('|')).toStdString();
    // Looked at last: before the answer had come, a false here would prove nothing.
    EXPECT_FALSE(power.alarmHoldHeld());
}

TEST(LogindPower, OurOwnSuspendLetsTheAlarmHoldGo)
{
    LogindMock mock;
    ASSERT_TRUE(mock.error().empty()) << mock.error();
    LogindPower power(mock.connection(QStringLiteral("power")));
    power.holdAwakeForAlarm(true);
    // Asserted, because without a hold in place the checks after the suspend would pass and show
    // nothing.
    ASSERT_TRUE(waitForInhibitors(mock, { QStringLiteral("handle-lid-switch:sleep block") }));
    ASSERT_TRUE(power.suspend());
    EXPECT_FALSE(power.alarmHoldHeld());
    EXPECT_TRUE(waitForCall(mock, QStringLiteral("Suspend False")));
    EXPECT_TRUE(mock.waitForNoInhibitors());
}
