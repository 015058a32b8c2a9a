#include "core/app_state.h"
#include "news/auto_connection.h"
#include "news/news_port.h"
#include "news_fakes.h"
#include "platform/network_manager.h"
#include "platform/network_manager_mock.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

namespace {

class NoKeys final : public KeySender {
public:
    void sendToTrap(const QString&) override { }
    void sendEnter() override { }
};

struct Outcome {
    bool news = false;
    QStringList messages;
};

Outcome connectWith(NetworkManagerMock& nm, const QString& fai)
{
    AppState& state = AppState::instance();
    state.settings.ChoixConnexion = 0;
    state.settings.FAI = fai;
    RecordingNewsPort port;
    EventLoopWaiter waiter;
    RecordingStarter starter;
    NoKeys keys;
    NetworkManagerDialUp dialer(nm.bus(), 1500);
    Outcome out;
    AutoConnector connector(
        state, port, waiter, starter, dialer, keys, [&out] { out.news = true; }, 10000);
    connector.AutoConnection();
    for (const auto& m : std::as_const(port.messages))
        out.messages.append(m.first);
    return out;
}

}

TEST(NetworkManagerDialing, DialUpConnectionsComeUpNeverOrAreMissing)
{
    TempProgramFolder folder;
    NetworkManagerMock nm;
    if (!nm.error().empty())
        GTEST_FAIL() << nm.error();

    // None at all: a normal answer, the dial did not work.
    Outcome none = connectWith(nm, QStringLiteral("default"));
    EXPECT_FALSE(none.news);
    EXPECT_EQ(none.messages, (QStringList { AutoConnector::kAttempting, AutoConnector::kFailed }));

    nm.addConnection(QStringLiteral("Wired"), QStringLiteral("802-3-ethernet"));
    const QString dialup = nm.addConnection(QStringLiteral("Provider"), QStringLiteral("pppoe"));
    const QString stuck = nm.addConnection(QStringLiteral("Old modem"), QStringLiteral("gsm"));
    ASSERT_FALSE(dialup.isEmpty());
    ASSERT_TRUE(nm.makeNeverComeUp(stuck));

    // The default: the first dial-up connection, which comes up.
    Outcome up = connectWith(nm, QStringLiteral("default"));
    EXPECT_TRUE(up.news);
    EXPECT_EQ(up.messages, (QStringList { AutoConnector::kAttempting, AutoConnector::kSuccess }));
    EXPECT_EQ(nm.activeConnections(), 1);

    // One chosen by name that never comes up: the dial gives up at its limit.
    Outcome never = connectWith(nm, QStringLiteral("Old modem"));
    EXPECT_FALSE(never.news);
    EXPECT_EQ(never.messages, (QStringList { AutoConnector::kAttempting, AutoConnector::kFailed }));
    EXPECT_EQ(nm.activeConnections(), 2); // it was asked for, and stays activating

    // A name NetworkManager does not know.
    Outcome unknown = connectWith(nm, QStringLiteral("Nobody"));
    EXPECT_FALSE(unknown.news);
    EXPECT_EQ(AppState::instance().RefireGuard, 65);
}
