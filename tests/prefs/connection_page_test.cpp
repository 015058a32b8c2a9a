// The Internet connection options of the Preferences tab, driven by their controls.

#include "core/app_state.h"
#include "core/settings_store.h"
#include "prefs/connection_page.h"

#include "recording_prefs_host.h"
#include "support/quiet_new_user.h"
#include "support/temp_program_folder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives a ConnectionPage with a recording host and two lambdas in place of the network settings
// opener and the browser chooser. Each test calls load() to write the shared settings and fill the
// page, then clicks or types and compares the controls, the settings and the recorded calls. A
// click on a kind or a chosen program changes the settings at once, while the connection time
// waits for Accept(). The settings live in the AppState singleton, so values outlast a case unless
// they are set again.
class ConnectionOptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.installSupplied();
        // A fatal failure in SetUp() keeps the test body from running without a user.
        ASSERT_TRUE(CreateUser(quietNewUser()));
    }

    // Every value a test does not pass is left as it was, except the time, which is reset to 40.
    // The browser name is not touched here, so TheBrowserLine sets it itself.
    void load(int kind, const QString& fai, const QString& program)
    {
        AppState& s = AppState::instance();
        s.settings.ChoixConnexion = kind;
        s.settings.FAI = fai;
        s.settings.ISPwithClient = program;
        s.settings.Dconn = 40;
        page.Load(s);
    }

    TempProgramFolder folder;
    RecordingPrefsHost host;
    // The lambdas given to the page use these members. They are declared before it, so they are
    // built first and outlive it.
    QStringList settingsOpened;
    bool settingsOpen = true;
    QStringList browsersOffered;
    ConnectionPage page { host,
        { [this](QString* why) {
             settingsOpened << QStringLiteral("opened");
             // The reason is filled in only on failure; the page has to pass it on to the host as
             // a message.
             if (!settingsOpen)
                 *why = QStringLiteral("No network settings program is installed");
             return settingsOpen;
         },
            [this](const QString& path) {
                // Noted before the path is judged, so a refused path is in the list too.
                browsersOffered << path;
                if (!path.startsWith(QLatin1Char('/')))
                    return false;
                // Takes the part after the last slash: "/opt/web/browse" gives "browse".
                AppState::instance().settings.BrowserDisplayName = path.section(QLatin1Char('/'), -1);
                return true;
            } } };
};

TEST_F(ConnectionOptions, ShowsTheKindTheConnectionAndTheDialer)
{
    struct Case {
        int kind;
        QString fai;
        QString program;
        QString faiShown;
        QString programShown;
    };
    const QString none = ConnectionPage::kNoneSelected;
    const Case cases[] = {
        { 0, "My Modem", "", "My Modem", none },
        { 0, "", "/opt/dialer", none, "/opt/dialer" },
        // The connection's name shows only with the dial-up choice.
        { 1, "My Modem", "", none, none },
        { 2, "My Modem", "/opt/dial er/go", none, "/opt/dial er/go" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        load(c.kind, c.fai, c.program);
        // Comparing all three buttons also catches a second one left checked from the previous
        // case.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(page.aConnection(i)->isChecked(), i == c.kind);
        EXPECT_EQ(page.aFAItext()->text(), c.faiShown);
        EXPECT_EQ(page.aProgramText()->text(), c.programShown);
        EXPECT_EQ(page.aDelaisConn()->text(), QStringLiteral("40"));
    }
    // Radio buttons and push buttons both derive from QAbstractButton, so one cast covers them;
    // plain labels are passed over.
    for (QWidget* w : page.findChildren<QWidget*>()) {
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->metaObject()->className();
        }
    }
}

TEST_F(ConnectionOptions, AClickChangesTheKindAtOnceAndASaveKeepsIt)
{
    // Starting from kind 1 hides the connection's name, so the click on kind 0 must bring it back
    // without a new Load().
    load(1, QStringLiteral("My Modem"), QString());
    AppState& s = AppState::instance();
    QTest::mouseClick(page.aConnection(0), Qt::LeftButton);
    EXPECT_EQ(s.settings.ChoixConnexion, 0);
    EXPECT_EQ(page.aFAItext()->text(), QStringLiteral("My Modem"));
    QTest::mouseClick(page.aConnection(2), Qt::LeftButton);
    EXPECT_EQ(s.settings.ChoixConnexion, 2);
    // A save before the commit writes the kind the buttons show.
    SaveChanges();
    // No button stands for -7, so the 2 found after LoaderVar() can only come from what was saved.
    s.settings.ChoixConnexion = -7;
    LoaderVar(quietNewUser());
    EXPECT_EQ(s.settings.ChoixConnexion, 2);
}

TEST_F(ConnectionOptions, SelectingTheDialerProgram)
{
    struct Case {
        QString chosen; // "": the chooser is cancelled
        int kindAfter;
        QString programAfter;
    };
    const Case cases[] = {
        { "/opt/My Dialer/dial", 2, "/opt/My Dialer/dial" },
        // Cancelling makes the permanent connection the choice and keeps the old program.
        { "", 1, "/usr/bin/old-dialer" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        // Each case starts from kind 2 with the old program, so a cancelled choice has to move the
        // kind to 1 by itself.
        load(2, QString(), QStringLiteral("/usr/bin/old-dialer"));
        host.fileAnswer = c.chosen;
        // The host adds to this list at each chooser, so without the clear the second case would
        // find two entries.
        host.executableChoosers.clear();
        QTest::mouseClick(page.aChangeEXE(), Qt::LeftButton);
        EXPECT_EQ(host.executableChoosers, QList<bool> { true }) << "only programs are offered";
        const AppState& s = AppState::instance();
        EXPECT_EQ(s.settings.ChoixConnexion, c.kindAfter);
        EXPECT_TRUE(page.aConnection(c.kindAfter)->isChecked());
        EXPECT_EQ(s.settings.ISPwithClient, c.programAfter);
        EXPECT_EQ(page.aProgramText()->text(), c.programAfter);
    }
}

TEST_F(ConnectionOptions, TheConnectionTimeIsTakenAtTheCommit)
{
    struct Case {
        const char* typed;
        int stored;
    };
    // A number beyond the upper limit is not cut to that limit: "150" is stored as 1, as are "0"
    // and text without a number. "12 seconds" keeps its leading 12.
    const Case cases[] = { { "45", 45 }, { "150", 1 }, { "0", 1 }, { "soon", 1 }, { "12 seconds", 12 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        load(1, QString(), QString());
        AppState& s = AppState::instance();
        page.aDelaisConn()->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(s.settings.Dconn, 40) << "changed before the commit";
        page.Accept(s);
        EXPECT_EQ(s.settings.Dconn, c.stored);
        // The field is rewritten with the stored number, so a typed "150" turns into "1" before
        // the user's eyes.
        EXPECT_EQ(page.aDelaisConn()->text(), QString::number(c.stored));
    }
}

TEST_F(ConnectionOptions, TheNetworkSettingsButton)
{
    load(0, QString(), QString());
    QTest::mouseClick(page.aISP(), Qt::LeftButton);
    EXPECT_EQ(settingsOpened.size(), 1);
    EXPECT_TRUE(host.messages.isEmpty());
    // From here the opener fails, and its own text must reach the user unchanged.
    settingsOpen = false;
    QTest::mouseClick(page.aISP(), Qt::LeftButton);
    EXPECT_EQ(host.messages, QStringList { "No network settings program is installed" });
}

TEST_F(ConnectionOptions, TheBrowserLine)
{
    AppState& s = AppState::instance();
    s.settings.BrowserDisplayName.clear();
    load(1, QString(), QString());
    EXPECT_EQ(page.aNavLab()->text(), ConnectionPage::kNoBrowser);
    s.settings.BrowserDisplayName = QStringLiteral("firefox");
    load(1, QString(), QString());
    EXPECT_EQ(page.aNavLab()->text(), QStringLiteral("firefox"));

    struct Case {
        QString chosen; // "": cancelled
        QString shown;
    };
    // The cases run in order: the first sets "browse", and the other two must leave it standing.
    const Case cases[] = {
        { "/opt/web/browse", "browse" }, { "", "browse" }, // cancelled: unchanged
        { "relative", "browse" }, // not taken: unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        host.fileAnswer = c.chosen;
        QTest::mouseClick(page.aCbrowser(), Qt::LeftButton);
        EXPECT_EQ(page.aNavLab()->text(), c.shown);
    }
    // A cancelled chooser never reaches the callback, so there are two entries for three clicks;
    // "relative" was offered and refused.
    EXPECT_EQ(browsersOffered, (QStringList { "/opt/web/browse", "relative" }));
}

}
