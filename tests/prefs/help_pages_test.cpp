// Help pages opened from the preferences' windows reach the desktop's opener or the chosen
// browser whole: the section an address names is kept.
#include "core/app_state.h"
#include "news/news_fakes.h"
#include "news/page_opener.h"
#include "prefs/quiet_prefs_program.h"
#include "prefs/small_dialogs.h"
#include "prefs/standard_prefs_host.h"
#include "support/quiet_alarm_host.h"
#include "support/recording_opener.h"
#include "support/temp_program_folder.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Sends help pages through a StandardPrefsHost and its NewsOpener, either by pressing the alert's
// button or by calling openPage(). With the default browser the address arrives at the
// RecordingOpener as a URL; with a chosen program it arrives at the RecordingStarter as an
// argument.
class HelpPages : public ::testing::Test {
protected:
    HelpPages() { folder.installSupplied(); }

    void pressShowMeHow()
    {
        ScreenSaverAlert alert(host);
        // The button is found by its caption. If none matches, nothing is clicked and the callers'
        // size checks fail.
        for (QPushButton* b : alert.findChildren<QPushButton*>()) {
            if (b->text() == QStringLiteral("Show Me How"))
                b->click();
        }
    }

    // The order of the members matters: the opener is built from the port, waiter and starter
    // above it, and the host from the opener.
    TempProgramFolder folder;
    AppState& state = AppState::instance();
    RecordingNewsPort port;
    VirtualWaiter waiter;
    RecordingStarter starter;
    NewsOpener opener { state, port, waiter, starter, BrowserSearch { {}, {} } };
    QuietPrefsProgram program;
    QuietStandby night;
    StandardPrefsHost host { program, night.standby, opener };
};

TEST_F(HelpPages, ShowMeHowOpensTheHelpAtItsScreenLockSection)
{
    const QString page = folder.file(QStringLiteral("slvhelp.htm"));

    state.settings.Browser = kDefaultBrowser;
    RecordingOpener desktop;
    pressShowMeHow();
    ASSERT_EQ(desktop.urls.size(), 1);
    EXPECT_EQ(desktop.urls[0].toLocalFile(), page);
    EXPECT_EQ(desktop.urls[0].fragment(), QStringLiteral("screenlock"));

    state.settings.Browser = QStringLiteral("/bin/true"); // a chosen browser program
    pressShowMeHow();
    ASSERT_EQ(starter.starts.size(), 1);
    // A plain path cannot carry a section, so the program is given a file URL ending in
    // "#screenlock".
    EXPECT_EQ(starter.starts[0].second, QStringList { QUrl::fromLocalFile(page).toString() + "#screenlock" });
    EXPECT_TRUE(port.messages.isEmpty());
}

TEST_F(HelpPages, APageWithoutASectionIsStillGivenAsAPath)
{
    state.settings.Browser = QStringLiteral("/bin/true");
    EXPECT_TRUE(host.openPage(QUrl::fromLocalFile(folder.file(QStringLiteral("slvhelp.htm")))));
    ASSERT_EQ(starter.starts.size(), 1);
    // Without a section the same file goes out as a plain path, not as a URL.
    EXPECT_EQ(starter.starts[0].second, QStringList { folder.file(QStringLiteral("slvhelp.htm")) });
}

}
