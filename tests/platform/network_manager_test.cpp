#include "platform/network_manager.h"

#include "platform/network_manager_mock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Runs the event loop until `answered` holds or 20 s have passed.
template <typename Answered> void waitFor(Answered answered)
{
    QDeadlineTimer deadline(20000);
    while (!answered() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// The answer of one listing, the event loop running until it comes.
std::optional<QStringList> listed(const QDBusConnection& bus)
{
    NetworkManagerDialUp dialUp(bus);
    std::optional<QStringList> answer;
    dialUp.listDialUpConnections([&answer](const QStringList& names) { answer = names; });
    waitFor([&answer] { return answer.has_value(); });
    return answer;
}

}

TEST(DialUpConnections, ListedFromNetworkManagerNoneIsAnAnswer)
{
    NetworkManagerMock nm;
    if (!nm.error().empty())
        GTEST_FAIL() << nm.error();

    EXPECT_EQ(listed(nm.bus()), QStringList {}) << "none found is an answer";

    nm.addConnection(QStringLiteral("Wired"), QStringLiteral("802-3-ethernet"));
    nm.addConnection(QStringLiteral("Provider"), QStringLiteral("pppoe"));
    nm.addConnection(QStringLiteral("Home Wi-Fi"), QStringLiteral("802-11-wireless"));
    nm.addConnection(QStringLiteral("Phone"), QStringLiteral("gsm"));
    EXPECT_EQ(listed(nm.bus()), (QStringList { "Provider", "Phone" }));

    // No bus at all answers too, and at once.
    EXPECT_EQ(listed(QDBusConnection(QStringLiteral("no-such-bus"))), QStringList {});
}

TEST(DialUpConnections, WithoutABusADialFailsOnTheEventLoop)
{
    // The caller's wait for the answer has begun before it comes.
    NetworkManagerDialUp noBus(QDBusConnection(QStringLiteral("no-such-bus")));
    QList<bool> answers;
    noBus.dial(QStringLiteral("default"), [&answers](bool ok) { answers.append(ok); });
    EXPECT_EQ(answers, QList<bool> {});
    waitFor([&answers] { return !answers.isEmpty(); });
    QCoreApplication::processEvents();
    EXPECT_EQ(answers, QList<bool> { false });
}
