/*
 * Checks the message line in two layers: first a bare Scroller, then the label of a MainWindow
 * that shows the same messages. AddLabMess takes a text and a level, picks the colour, shortens
 * what is shown and keeps the whole text in fullMessage; a click hands that whole text to a
 * message box and puts the default message back. The bare tests replace textWidth with plain
 * arithmetic, so results do not hang on fonts. Use counter, test mode and the skip flag live in
 * the AppState singleton, which the tests set directly.
 */
#include "core/app_state.h"
#include "core/support_contact.h"
#include "shell/main_window.h"
#include "shell/scroller.h"
#include "shell/skin_accessibility.h"
#include "support/quiet_main_window_host.h"
#include "support/support_address.h"
#include "support/temp_program_folder.h"

#include <QAccessible>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Colours expected for the levels: orange for regular and normal, red for alert, blue-green for
// music.
const QColor kOrange(255, 125, 0);
const QColor kRed(255, 0, 0);
const QColor kBlueGreen(65, 187, 206);
const QString kAlertText = QStringLiteral("IMPORTANT MESSAGE (Click For More)");

// GoogleTest builds a new fixture for each test, so the line starts without messages; the folder
// is declared first and therefore outlives the line.
class ScrollerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppState::instance().TestMode = true;
        line.textWidth = [](const QString& t) { return int(t.size()) * 6; }; // 39 characters fit in 239
    }
    TempProgramFolder folder;
    Scroller line;
};

}

TEST_F(ScrollerTest, LevelsSetTheColourAndAlertsShowTheFixedText)
{
    struct Case {
        QString level;
        QColor colour;
        QString shown;
    };
    const Case cases[] = {
        { QStringLiteral("regular"), kOrange, QStringLiteral("Alarm set") },
        { QStringLiteral("normal"), kOrange, QStringLiteral("Alarm set") },
        { QStringLiteral("music"), kBlueGreen, QStringLiteral("Alarm set") },
        { QStringLiteral("alert"), kRed, kAlertText },
    };
    for (const Case& c : cases) {
        // A fresh line per case, so that neither the colour nor the level of the previous case
        // carries over.
        Scroller s;
        s.textWidth = [](const QString&) { return 10; };
        s.AddLabMess(QStringLiteral("Alarm set"), c.level);
        EXPECT_EQ(s.colour, c.colour) << c.level.toStdString();
        EXPECT_EQ(s.labelText, c.shown) << c.level.toStdString();
        // The level normal is stored as regular; the others are stored as given.
        EXPECT_EQ(s.currentLevel, c.level == QLatin1String("normal") ? QStringLiteral("regular") : c.level);
    }
}

TEST_F(ScrollerTest, MusicNeverReplacesAnAlertButRegularDoes)
{
    line.AddLabMess(QStringLiteral("The sound file could not be found"), QStringLiteral("alert"));
    // While an alert is current, a music message is dropped whole: level, colour, shown text and
    // fullMessage all stay those of the alert.
    line.AddLabMess(QStringLiteral("Now playing: Morning.mp3"), QStringLiteral("music"));
    EXPECT_EQ(line.currentLevel, QStringLiteral("alert"));
    EXPECT_EQ(line.colour, kRed);
    EXPECT_EQ(line.labelText, kAlertText);
    EXPECT_EQ(line.fullMessage, QStringLiteral("The sound file could not be found"));

    line.AddLabMess(QStringLiteral("Snoozing"), QStringLiteral("regular"));
    EXPECT_EQ(line.colour, kOrange);
    EXPECT_EQ(line.labelText, QStringLiteral("Snoozing"));
    // The regular message ended the alert, so music gets through again.
    line.AddLabMess(QStringLiteral("Now playing"), QStringLiteral("music"));
    EXPECT_EQ(line.labelText, QStringLiteral("Now playing"));
    EXPECT_EQ(line.colour, kBlueGreen);
}

TEST_F(ScrollerTest, LongMessagesAreCutAndTheCallerSeesTheCut)
{
    // One unit for any text keeps the fitting by width out of play; what remains is the limit of
    // 38 characters.
    line.textWidth = [](const QString&) { return 1; };
    QString m38 = QString(38, QLatin1Char('a'));
    // Text and level are passed as plain variables because the call writes back into them: normal
    // comes back as regular, and a cut text comes back cut.
    QString level = QStringLiteral("normal");
    line.AddLabMess(m38, level);
    EXPECT_EQ(line.labelText, m38);
    EXPECT_EQ(level, QStringLiteral("regular"));

    const QString m39 = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789ABC");
    QString m = m39;
    QString regular = QStringLiteral("regular");
    line.AddLabMess(m, regular);
    // One character over the limit: the first 18 are kept and the 20 of "... (Click for more)" are
    // added, which makes 38 again.
    EXPECT_EQ(m, QStringLiteral("abcdefghijklmnopqr... (Click for more)"));
    EXPECT_EQ(m.size(), 38);
    EXPECT_EQ(line.labelText, m);
    EXPECT_EQ(line.fullMessage, m39);
}

TEST_F(ScrollerTest, ATextWiderThanTheLineIsFittedWithDots)
{
    line.textWidth = [](const QString& t) { return int(t.size()) * 10; };
    line.boxWidth = 60;
    // Ten letters measure 100 against a box of 60. The five kept measure 50, and the dots come on
    // top without being counted in the fit.
    line.AddLabMess(QStringLiteral("abcdefghij"), QStringLiteral("regular"));
    EXPECT_EQ(line.labelText, QStringLiteral("abcde..."));
}

TEST_F(ScrollerTest, SkipNextMessageDropsExactlyOneMessage)
{
    line.AddLabMess(QStringLiteral("first"), QStringLiteral("regular"));
    AppState::instance().SkipNextMessage = true;
    // The flag drops even an alert, leaves fullMessage alone and is cleared by the very call it
    // suppresses.
    line.AddLabMess(QStringLiteral("lost"), QStringLiteral("alert"));
    EXPECT_EQ(line.labelText, QStringLiteral("first"));
    EXPECT_EQ(line.fullMessage, QStringLiteral("first"));
    EXPECT_FALSE(AppState::instance().SkipNextMessage);
    line.AddLabMess(QStringLiteral("next"), QStringLiteral("regular"));
    EXPECT_EQ(line.labelText, QStringLiteral("next"));
}

TEST_F(ScrollerTest, AnUnknownLevelKeepsThePreviousColour)
{
    line.AddLabMess(QStringLiteral("playing"), QStringLiteral("music"));
    // Level names are case-sensitive: with a capital R the text is still shown, but the blue-green
    // of the music message stays.
    line.AddLabMess(QStringLiteral("odd"), QStringLiteral("Regular"));
    EXPECT_EQ(line.labelText, QStringLiteral("odd"));
    EXPECT_EQ(line.colour, kBlueGreen);
}

// Built without a support address, the line offers none, whatever the use counter.
TEST_F(ScrollerTest, WithoutASupportAddressTheLineOffersNoHelp)
{
    for (int firstTimer : { 0, 14, 15 }) {
        line.ResetDisplay(firstTimer);
        EXPECT_EQ(line.labelText, QStringLiteral("Enjoy Solvane")) << firstTimer;
    }
}

TEST_F(ScrollerTest, DefaultMessageDependsOnTheUseCounter)
{
    // With this object in place the line can offer help. The offer ends between 14 and 15 uses: 14
    // still gets it, 15 gets the greeting.
    const SupportAddressSet address;
    line.ResetDisplay(15);
    EXPECT_EQ(line.labelText, QStringLiteral("Enjoy Solvane"));
    line.ResetDisplay(14);
    EXPECT_EQ(line.labelText, QStringLiteral("Questions? Write to us (click here)"));
}

TEST_F(ScrollerTest, ClickShowsTheWholeAlertThenTheDefaultMessage)
{
    const SupportAddressSet address;
    const QString longAlert
        = QStringLiteral("The wake-up sound could not be played: the file was removed from its folder");
    line.AddLabMess(longAlert, QStringLiteral("alert"));
    QStringList boxes;
    // The first argument is the use counter that decides the message after the click; 20 is past
    // the offer, so the greeting follows.
    line.LabScroller_Click(20, [&](const QString& t) { boxes << t; });
    EXPECT_EQ(boxes, QStringList { longAlert });
    EXPECT_EQ(line.labelText, QStringLiteral("Enjoy Solvane"));
    EXPECT_EQ(line.colour, kOrange);

    // A click on the help offer shows the offer, with the support address, and leaves the line as it is.
    line.ResetDisplay(3);
    // Emptied so that the size below counts the second click alone.
    boxes.clear();
    line.LabScroller_Click(3, [&](const QString& t) { boxes << t; });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(
        boxes.first().contains(QLatin1String("Use that address to: inquire on things you don't "
                                             "understand; report any problem; or suggest new features.")));
    EXPECT_TRUE(boxes.first().contains(SupportContact::address()));
    EXPECT_FALSE(boxes.first().contains(QLatin1String("LIVE"), Qt::CaseInsensitive));
    EXPECT_EQ(line.labelText, QStringLiteral("Questions? Write to us (click here)"));
}

namespace {

// A window host that notes the message boxes the window asks for.
class BoxRecordingHost final : public QuietMainWindowHost {
public:
    // Keeps a reference to the caller's list, so the list must outlive the host.
    explicit BoxRecordingHost(QStringList& boxes)
        : m_boxes(boxes)
    {
    }
    void messageBox(const QString& text) override { m_boxes << text; }

private:
    QStringList& m_boxes;
};

}

TEST_F(ScrollerTest, TheWindowLineShowsColourAndTextAndAClickOpensTheWholeMessage)
{
    QStringList boxes;
    BoxRecordingHost host(boxes);
    MainWindow sv(host);
    // The click on the label passes no counter, so it is set in the settings; 20 leads to the
    // greeting with or without a support address.
    AppState::instance().settings.FirstTimer = 20;
    const QString m = QStringLiteral("Connecting to the Internet to load your newspapers");
    sv.AddLabMess(m, QStringLiteral("regular"));
    // The 50 characters are cut to the first 18, including the space after "the", plus the ending.
    EXPECT_EQ(sv.LabScroller->text(), QStringLiteral("Connecting to the ... (Click for more)"));
    EXPECT_EQ(sv.LabScroller->palette().color(QPalette::WindowText), kOrange);
    QTest::mouseClick(sv.LabScroller, Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_EQ(boxes, QStringList { m });
    EXPECT_EQ(sv.LabScroller->text(), QStringLiteral("Enjoy Solvane"));
}

// A screen reader finds the line as a link named by what it shows, and its press does what a
// click does.
TEST_F(ScrollerTest, TheWindowLineIsALinkThatAScreenReaderPresses)
{
    // Done before the query below, because Qt keeps the interface it has once made for an object.
    installSkinAccessibility();
    QStringList boxes;
    BoxRecordingHost host(boxes);
    MainWindow sv(host);
    AppState::instance().settings.FirstTimer = 20;
    const QString m = QStringLiteral("Connecting to the Internet to load your newspapers");
    sv.AddLabMess(m, QStringLiteral("regular"));
    // Qt owns this interface, so the test does not delete it.
    QAccessibleInterface* link = QAccessible::queryAccessibleInterface(sv.LabScroller);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->role(), QAccessible::Link);
    EXPECT_EQ(link->text(QAccessible::Name), QStringLiteral("Connecting to the ... (Click for more)"));
    QAccessibleActionInterface* action = link->actionInterface();
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->actionNames().contains(QAccessibleActionInterface::pressAction()));
    action->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(boxes, QStringList { m });
    // The same interface now gives the new text, so the name follows the label and is not fixed at
    // creation.
    EXPECT_EQ(link->text(QAccessible::Name), QStringLiteral("Enjoy Solvane"));
}
