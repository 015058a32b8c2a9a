// The wizard window offscreen: saving is blocked while it runs, Finish saves and starts the main
// window, a quit answer saves nothing, and the standby step follows what the system allows.
#include "wizard/setup_wizard.h"

#include "core/app_state.h"
#include "support/quiet_alarm_host.h"
#include "support/temp_program_folder.h"
#include "wizard/dialer_search.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Counts and records the wizard's requests instead of carrying them out. A notice counts as
// confirmed at once, so no test waits for an OK.
class RecordingWizardHost final : public WizardHost {
public:
    void playDefaultSound() override { ++sounds; }
    void revive() override { }
    void showNotice(const QString& text, std::function<void()> afterOk) override
    {
        notices << text;
        if (afterOk)
            afterOk();
    }
    bool suspendAllowed() override { return allowSuspend; }
    void saveAndStartMainWindow() override
    {
        ++starts;
        // The flag is sampled at the moment of the call, because its value after the test would
        // not show whether the block was lifted before the save. It begins as true, so a start
        // that never comes cannot pass for an unblocked one.
        saveBlockedAtStart = AppState::instance().SaveBlocked;
    }
    void quitProgram() override { ++quits; }
    void openProgramPage(const QString& fileName) override { pages << fileName; }
    void openNetworkSettings() override { ++networkSettings; }
    QStringList dialers() override
    {
        return { QStringLiteral("MSN dialer @ /opt/msn/msn6"), WizardSteps::DefaultDialUp };
    }
    QString supportContact() override { return QStringLiteral("help@example.org"); }

    bool allowSuspend = true;
    int sounds = 0, starts = 0, quits = 0, networkSettings = 0;
    bool saveBlockedAtStart = true;
    QStringList notices, pages;
};

// The order of the members matters: folder resets the application state first, and wizard comes
// last because it is handed host and night.standby, which must outlive it.
class WizardWindow : public ::testing::Test {
protected:
    QRadioButton* answer(int i) { return wizard.findChild<QRadioButton*>(QStringLiteral("Rep%1").arg(i)); }
    // Compares the whole caption, with the & of its shortcut, and finds hidden buttons too. A
    // result therefore proves that the button exists, not that it shows.
    QPushButton* button(const QString& text)
    {
        for (QPushButton* b : wizard.findChildren<QPushButton*>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    // Answers 0 and 1 are the first and second option. The choice is set directly and the Next
    // handler called, so no window focus is needed.
    void next(int answerIndex)
    {
        answer(answerIndex)->setChecked(true);
        wizard.Nextbtn_Click();
    }

    TempProgramFolder folder;
    RecordingWizardHost host;
    QuietStandby night;
    SetupWizard wizard { host, night.standby };
};

TEST_F(WizardWindow, RunsBlockedAndFinishUnblocksBeforeSaving)
{
    wizard.Form_Load();
    EXPECT_TRUE(AppState::instance().SaveBlocked);
    EXPECT_TRUE(AppState::instance().FirstSetupRunning);
    EXPECT_EQ(wizard.step(), WizardSteps::ConnectYesNo);
    // The & marks the shortcut letter in the caption; a screen reader gets the name without it.
    EXPECT_EQ(answer(0)->text(), QStringLiteral("&No, I just want the alarm"));
    EXPECT_EQ(answer(0)->accessibleName(), QStringLiteral("No, I just want the alarm"));
    // The first option is "No", so the connection questions are left out and the standby question
    // comes next. The second answer there leads to the end panel with Finish.
    next(0);
    next(1); // stays on at night
    EXPECT_EQ(wizard.step(), WizardSteps::NoPowerMan);
    ASSERT_NE(button(QStringLiteral("Finish")), nullptr);
    button(QStringLiteral("Finish"))->click();
    EXPECT_EQ(host.starts, 1);
    EXPECT_FALSE(host.saveBlockedAtStart) << "the settings must be saved at the end";
}

TEST_F(WizardWindow, ASecondLoadClosesWithoutBlockingTheSaves)
{
    wizard.Form_Load();
    // Cleared by hand, so that a second load which blocked the saves again would be noticed.
    AppState::instance().SaveBlocked = false;
    wizard.Form_Load();
    EXPECT_FALSE(AppState::instance().SaveBlocked);
}

TEST_F(WizardWindow, AQuitAnswerSavesNothing)
{
    // With suspend not allowed, asking for standby leads to the instructions instead of the
    // standby step.
    host.allowSuspend = false;
    wizard.Form_Load();
    next(0);
    next(0); // standby, which this system does not allow
    EXPECT_EQ(wizard.step(), WizardSteps::InstructionsStandby);
    QLabel* link = nullptr;
    // The label is found by its accessible name, which is the plain text of the link.
    for (QLabel* l : wizard.findChildren<QLabel*>())
        if (l->accessibleName() == QStringLiteral("Try my 7 solutions to fix this problem"))
            link = l;
    ASSERT_NE(link, nullptr);
    EXPECT_FALSE(link->isHidden());
    // Sends the signal a click on the link would send; the help page opens and the wizard stays on
    // its step.
    emit link->linkActivated(QStringLiteral("#"));
    EXPECT_EQ(host.pages, QStringList { QStringLiteral("slvhelp-standby-ts.htm") });
    // The second answer at the instructions quits. No main window start and a block still in place
    // together show that nothing was saved.
    next(1);
    EXPECT_EQ(host.quits, 1);
    EXPECT_EQ(host.starts, 0);
    EXPECT_TRUE(AppState::instance().SaveBlocked);
}

// An end panel replaces the question and its Next button, so both have to come back, along with
// the first step.
TEST_F(WizardWindow, StartOverFromAnEndPanelBringsBackTheFirstQuestion)
{
    wizard.Form_Load();
    next(0);
    next(1);
    ASSERT_NE(button(QStringLiteral("Finish")), nullptr);
    button(QStringLiteral("Start Over..."))->click();
    EXPECT_EQ(wizard.step(), WizardSteps::ConnectYesNo);
    EXPECT_NE(button(QStringLiteral("&Next")), nullptr);
    // isHidden() reads the button's own flag, so the result does not depend on whether the window
    // itself is on screen.
    EXPECT_FALSE(answer(0)->isHidden());
}

TEST_F(WizardWindow, TheDialUpWarningButtonOpensTheNetworkSettings)
{
    wizard.Form_Load();
    next(1); // connect
    next(0); // dial-up
    next(0); // remembers the password
    EXPECT_EQ(wizard.step(), WizardSteps::WhichDun);
    auto* providers = wizard.findChild<QComboBox*>();
    ASSERT_NE(providers, nullptr);
    EXPECT_EQ(providers->currentText(), WizardSteps::ProviderPrompt);
    // Called directly and not through next(), as this step is answered by the list and not by a
    // radio button. Left at its prompt, the list counts as the default dial-up, which leads to the
    // warning and stores "default" in FAI.
    wizard.Nextbtn_Click();
    EXPECT_EQ(wizard.step(), WizardSteps::DunWarning);
    ASSERT_NE(button(WizardSteps::InternetSettingsCaption), nullptr);
    button(WizardSteps::InternetSettingsCaption)->click();
    EXPECT_EQ(host.networkSettings, 1);
    EXPECT_EQ(AppState::instance().settings.FAI, QStringLiteral("default"));
}

// The links go as a click takes them from the keyboard (Tab, then Enter or Space) and from a
// screen reader (their press action); the default Next does not get the key.
TEST_F(WizardWindow, TheLinksAreTakenFromTheKeyboardAndByTheirPressAction)
{
    const auto linkNamed = [this](const QString& name) -> QLabel* {
        for (QLabel* l : wizard.findChildren<QLabel*>())
            if (l->accessibleName() == name)
                return l;
        return nullptr;
    };
    const QString skip = QStringLiteral("Skip this setup wizzard (not recommended)");
    const QString solutions = QStringLiteral("Try my 7 solutions to fix this problem");
    host.allowSuspend = false;
    wizard.Form_Load();
    wizard.activateWindow();
    // Without an active window QApplication::focusWidget() is null, and the key clicks below would
    // have no target.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&wizard));
    next(0);
    next(0); // standby, which this system does not allow: the troubleshooter's link shows
    ASSERT_EQ(wizard.step(), WizardSteps::InstructionsStandby);

    for (const QString& name : { solutions, skip }) {
        QLabel* link = linkNamed(name);
        ASSERT_NE(link, nullptr) << name.toStdString();
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(link);
        ASSERT_NE(a, nullptr);
        // A plain QLabel reports itself as static text, so the role and the press action have to
        // be provided for these links.
        EXPECT_EQ(a->role(), QAccessible::Link) << name.toStdString();
        ASSERT_NE(a->actionInterface(), nullptr) << name.toStdString();
        EXPECT_TRUE(a->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
    // Tab reaches the troubleshooter's link from the answers; Space takes it, the next answer is not given.
    QLabel* troubleshooter = linkNamed(solutions);
    answer(1)->setFocus(Qt::TabFocusReason);
    // Goes back twice, once as Shift with Tab and once as Backtab, the two forms in which Qt
    // accepts the backward step.
    QTest::keyClick(answer(1), Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    int hops = 0;
    // The limit turns a link that Tab cannot reach into a failed assertion instead of an endless
    // loop.
    while (QApplication::focusWidget() != troubleshooter && ++hops < 20)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), troubleshooter);
    QTest::keyClick(troubleshooter, Qt::Key_Space);
    EXPECT_EQ(host.pages, QStringList { QStringLiteral("slvhelp-standby-ts.htm") });
    QAccessible::queryAccessibleInterface(troubleshooter)
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    // One page came from Space and one from the press action. The unchanged step shows that
    // neither reached the Next button.
    EXPECT_EQ(host.pages.size(), 2);
    EXPECT_EQ(wizard.step(), WizardSteps::InstructionsStandby);

    // Enter on the skip link skips: the main window starts, the quit answer is not taken.
    QLabel* skipLink = linkNamed(skip);
    // hops runs on from the first loop, so 40 bounds both together: after 5 hops there, up to 34
    // more are made here.
    while (QApplication::focusWidget() != skipLink && ++hops < 40)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), skipLink);
    QTest::keyClick(skipLink, Qt::Key_Return);
    EXPECT_EQ(host.starts, 1);
    EXPECT_EQ(host.quits, 0);
}

TEST(DialerSearch, FindsProgramsOfTheKnownProvidersInTheSearchRoots)
{
    QTemporaryDir dir;
    // Creates an executable file with its parent folders below the temporary folder and returns
    // its full path for the expected list.
    const auto program = [&](const QString& relative) {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
        return path;
    };
    const QString msn = program(QStringLiteral("bin/msn6"));
    const QString aol = program(QStringLiteral("opt/AOL Desktop/AOLdial"));
    program(QStringLiteral("opt/aol-notes/readme")); // a provider folder without its dialer
    // The last root does not exist and must be passed over without spoiling the results of the
    // others.
    const QStringList found = findDialers({ dir.filePath(QStringLiteral("bin")),
        dir.filePath(QStringLiteral("opt")), dir.filePath(QStringLiteral("missing")) });
    EXPECT_EQ(found,
        (QStringList { QStringLiteral("MSN dialer @ ") + msn, QStringLiteral("AOL dialer @ ") + aol,
            WizardSteps::DefaultDialUp }));
    // The default dial-up ends the list even when there is nothing to search, so the provider list
    // always has an entry to offer.
    EXPECT_EQ(findDialers({}), QStringList { WizardSteps::DefaultDialUp });
}

}
