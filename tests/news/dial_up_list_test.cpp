#include "core/app_state.h"
#include "network_manager_mock.h"
#include "news/auto_connection.h"
#include "support/temp_program_folder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The answer of one listing, the event loop running until it comes.
std::optional<QStringList> listed(const QDBusConnection& bus)
{
    QObject context;
    std::optional<QStringList> answer;
    listDialUpConnections(bus, &context, [&answer](const QStringList& names) { answer = names; });
    QDeadlineTimer deadline(20000);
    while (!answer && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return answer;
}

}

TEST(DialUpConnections, ListedFromNetworkManagerNoneIsAnAnswer)
{
    TempProgramFolder folder;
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

TEST(DialUpConnections, ANewUsersFoundConnectionIsTakenOnlyWhileNothingElseWasChosen)
{
    struct Case {
        QStringList found;
        int kind;
        QString fai;
        int optionShown;
        bool taken;
    };
    const Case cases[] = {
        { { "Provider", "Phone" }, 1, "", -1, true },
        { {}, 1, "", -1, false },
        { { "Provider" }, 2, "", -1, false }, // a dialer program was chosen meanwhile
        { { "Provider" }, 1, "default", -1, false }, // the wizard named one
        { { "Provider" }, 1, "", 1, false }, // the options were shown
        { { " \t " }, 1, "", -1, false },
    };
    AppState& s = AppState::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.found.join(QLatin1Char(',')).toStdString());
        s.settings.ChoixConnexion = c.kind;
        s.settings.FAI = c.fai;
        s.connectionOption = c.optionShown;
        EXPECT_EQ(takeDetectedDialUp(s, c.found), c.taken);
        EXPECT_EQ(s.settings.FAI, c.taken ? c.found.first() : c.fai);
        EXPECT_EQ(s.settings.ChoixConnexion, c.taken ? 0 : c.kind);
    }
    s.connectionOption = -1;
}
