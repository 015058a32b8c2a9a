#include "core/app_state.h"
#include "news/auto_connection.h"

#include <gtest/gtest.h>

TEST(DialUpConnections, ANewUsersFoundConnectionIsTakenOnlyWhileNothingElseWasChosen)
{
    struct Case {
        QStringList found;
        int kind;
        QString fai;
        int optionShown;
        bool taken;
    };
    // Taken only with kind 1, an empty FAI, option -1 and a first name that is not blank.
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
        // The first name found wins, and the kind moves from 1 to 0, the one that dials the FAI
        // profile. A refusal leaves both settings as they were.
        EXPECT_EQ(s.settings.FAI, c.taken ? c.found.first() : c.fai);
        EXPECT_EQ(s.settings.ChoixConnexion, c.taken ? 0 : c.kind);
    }
    // AppState is shared by the whole process, so later tests must find the option unset again.
    s.connectionOption = -1;
}
