#include "core/app_state.h"
#include "news/auto_connection.h"
#include "news_fakes.h"
#include "platform/dial_up.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

namespace {

class FakeDialer final : public DialUpService {
public:
    void dial(const QString& profile, std::function<void(bool ok)> done) override
    {
        profiles.append(profile);
        if (answers)
            done(ok);
    }
    void listDialUpConnections(std::function<void(const QStringList&)>) override { }
    QStringList profiles;
    bool answers = true;
    bool ok = true;
};

class RecordingKeys final : public KeySender {
public:
    explicit RecordingKeys(QStringList& log)
        : m_log(log)
    {
    }
    void sendToTrap(const QString& keys) override { m_log.append(QStringLiteral("keys ") + keys); }
    void sendEnter() override { m_log.append(QStringLiteral("enter")); }

private:
    // Refers to the fixture's `log`, the list the news callback also writes to, so the order of
    // keys and newspapers can be checked.
    QStringList& m_log;
};

class Connecting : public ::testing::Test {
protected:
    void SetUp() override
    {
        state.settings.Dconn = 40;
        state.settings.FAI = QStringLiteral("default");
        // The file has to exist: a path that leads nowhere ends in kBadParameters before any
        // start.
        folder.write(QStringLiteral("dialer"), "#!/bin/sh\n");
        dialerPath = folder.file(QStringLiteral("dialer"));
    }

    void run()
    {
        // Written before every run, so a stop left in the shared state by an earlier run carries
        // over only when stoppedBefore asks for it.
        state.AlarmStopped = stoppedBefore;
        AutoConnector connector(
            state, port, waiter, starter, dialer, keys, [this] { log.append(QStringLiteral("news")); },
            120000);
        connector.AutoConnection();
        // Added after the fact, so `log` is not in time order: in a dial that succeeds, "news"
        // stands ahead of the kAttempting message.
        for (const auto& m : std::as_const(port.messages))
            log.append(m.second + QLatin1Char(' ') + m.first);
        for (const auto& s : std::as_const(starter.starts))
            log.append(
                QStringLiteral("start ") + s.first + QLatin1Char('|') + s.second.join(QLatin1Char('|')));
        if (port.alarms)
            log.append(QStringLiteral("alarm"));
    }

    TempProgramFolder folder;
    AppState& state = AppState::instance();
    QString dialerPath;
    bool stoppedBefore = false; // a stop taken while the alarm started
    RecordingNewsPort port;
    VirtualWaiter waiter;
    RecordingStarter starter;
    FakeDialer dialer;
    QStringList log;
    RecordingKeys keys { log };
};

}

TEST_F(Connecting, EachKindOfConnection)
{
    struct Case {
        int kind;
        QString program; // "dialer": the dialer program of the fixture
        bool startOk;
        bool dialOk;
        QStringList log;
    };
    const QString missing = QStringLiteral("/nonexistent/My Dialer/dial");
    // Kind 1 goes straight to the newspapers, kinds 0 and 3 use the Dialer, and kind 2 starts a
    // program. For kind 2, the paths "" and " x" both count as no dialer and end before any key is
    // sent. A failed start is still recorded, but neither Enter nor the newspapers follow it.
    const Case cases[] = {
        { 1, {}, true, true, { QStringLiteral("news") } },
        { 2, QString(), true, true, { QStringLiteral("alert ") + AutoConnector::kNoDialer } },
        { 2, QStringLiteral(" x"), true, true, { QStringLiteral("alert ") + AutoConnector::kNoDialer } },
        { 2, missing, true, true,
            { QStringLiteral("keys ^%z"), QStringLiteral("alert ") + AutoConnector::kBadParameters,
                QStringLiteral("alarm") } },
        { 2, QStringLiteral("dialer"), false, true,
            { QStringLiteral("keys ^%z"), QStringLiteral("alert ") + AutoConnector::kUnaccessible,
                QStringLiteral("start dialer|") } },
        { 2, QStringLiteral("dialer"), true, true,
            { QStringLiteral("keys ^%z"), QStringLiteral("enter"), QStringLiteral("news"),
                QStringLiteral("start dialer|") } },
        { 0, {}, true, false,
            { QStringLiteral("regular ") + AutoConnector::kAttempting,
                QStringLiteral("alert ") + AutoConnector::kFailed } },
        { 0, {}, true, true,
            { QStringLiteral("news"), QStringLiteral("regular ") + AutoConnector::kAttempting,
                QStringLiteral("regular ") + AutoConnector::kSuccess } },
        { 3, {}, true, true,
            { QStringLiteral("news"), QStringLiteral("regular ") + AutoConnector::kAttempting,
                QStringLiteral("regular ") + AutoConnector::kSuccess } },
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i++);
        log.clear();
        port.messages.clear();
        port.alarms = 0;
        starter.starts.clear();
        starter.result = c.startOk;
        dialer.ok = c.dialOk;
        state.settings.ChoixConnexion = c.kind;
        state.settings.ISPwithClient = c.program == QLatin1String("dialer") ? dialerPath : c.program;
        // Cleared so that the 65 checked below must come from this run; it is set on failures as
        // well as successes.
        state.RefireGuard = 0;
        run();
        QStringList expected = c.log;
        // The table holds a placeholder because the temporary folder's path is known only at run
        // time.
        expected.replaceInStrings(
            QStringLiteral("start dialer|"), QStringLiteral("start ") + dialerPath + QLatin1Char('|'));
        EXPECT_EQ(log, expected);
        EXPECT_EQ(state.RefireGuard, 65);
    }
}

TEST_F(Connecting, AStopBeforeTheStepIsKept)
{
    // The alarm lets events run as it starts; a stop taken then must not be forgotten.
    for (const int kind : { 0, 1, 2 }) {
        SCOPED_TRACE(kind);
        log.clear();
        port.messages.clear();
        starter.starts.clear();
        dialer.profiles.clear();
        state.settings.ChoixConnexion = kind;
        state.settings.ISPwithClient = dialerPath;
        state.RefireGuard = 0;
        stoppedBefore = true;
        run();
        // Nothing at all may happen, not even a message, yet RefireGuard is still raised to 65.
        EXPECT_EQ(log, QStringList {});
        EXPECT_TRUE(dialer.profiles.isEmpty());
        EXPECT_TRUE(state.AlarmStopped);
        EXPECT_EQ(state.RefireGuard, 65);
    }
}

TEST_F(Connecting, TheDialerWaitsEndOnAStop)
{
    state.settings.ChoixConnexion = 2;
    state.settings.ISPwithClient = dialerPath;
    state.settings.Dconn = 40;

    // A stop in the 9-second wait: no Enter, no newspapers.
    qint64 start = waiter.now;
    waiter.onSlice = [&](qint64 now) {
        if (now - start > 5000)
            state.AlarmStopped = true;
    };
    run();
    EXPECT_FALSE(log.contains(QStringLiteral("enter")));
    EXPECT_FALSE(log.contains(QStringLiteral("news")));
    EXPECT_LT(waiter.now - start, 9000);

    // A stop in the Dconn wait (40 s after the 9): it ends there, and no newspaper opens.
    log.clear();
    starter.starts.clear();
    start = waiter.now;
    waiter.onSlice = [&](qint64 now) {
        if (now - start > 15000)
            state.AlarmStopped = true;
    };
    run();
    EXPECT_TRUE(log.contains(QStringLiteral("enter")));
    EXPECT_FALSE(log.contains(QStringLiteral("news")));
    EXPECT_LT(waiter.now - start, 16000);
    EXPECT_TRUE(state.AlarmStopped);
    EXPECT_EQ(state.RefireGuard, 65);
}

TEST_F(Connecting, AStopEndsTheWaitForTheDialWithoutSayingItFailed)
{
    state.settings.ChoixConnexion = 0;
    dialer.answers = false;
    const qint64 start = waiter.now;
    waiter.onSlice = [&](qint64 now) {
        if (now - start > 5000)
            state.AlarmStopped = true;
    };
    run();
    EXPECT_EQ(dialer.profiles, QStringList { QStringLiteral("default") });
    EXPECT_LT(waiter.now - start, 6000);
    EXPECT_EQ(log, QStringList { QStringLiteral("regular ") + AutoConnector::kAttempting });
    EXPECT_EQ(state.RefireGuard, 65);
}

TEST_F(Connecting, ADialThatNeverAnswersEndsAtItsLimit)
{
    state.settings.ChoixConnexion = 0;
    dialer.answers = false;
    const qint64 start = waiter.now;
    run();
    // One entry means a single attempt, with the profile name taken from FAI.
    EXPECT_EQ(dialer.profiles, QStringList { QStringLiteral("default") });
    EXPECT_FALSE(log.contains(QStringLiteral("news")));
    EXPECT_GT(waiter.now - start, 120000);
    // Asked of the class, since the connector that run() built is already gone.
    EXPECT_TRUE(AutoConnector::CheckDoCon());
}
