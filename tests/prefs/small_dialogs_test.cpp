// The quick reference, the sleep-mode checklist and the screen-saver warning.

#include "alarm/wake_time.h"
#include "core/app_state.h"
#include "core/settings_store.h"
#include "core/support_contact.h"
#include "prefs/small_dialogs.h"

#include "recording_prefs_host.h"
#include "support/quiet_new_user.h"
#include "support/recording_opener.h"
#include "support/support_address.h"
#include "support/temp_program_folder.h"
#include "support/ways_to_toggle.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QInputDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// Finds a button by its accessible name, which must match exactly. Callers use the result at once
// without a null check.
QPushButton* buttonNamed(QWidget* w, const QString& name)
{
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->accessibleName() == name)
            return b;
    return nullptr;
}

class SmallDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.installSupplied();
        ASSERT_TRUE(CreateUser(quietNewUser()));
        SaveChanges();
    }
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    TempProgramFolder folder;
    RecordingPrefsHost host;
};

TEST(QuickReferencePlacement, BesideTheMainWindowOrAtTheScreenEdge)
{
    const QRect screen(0, 0, 1920, 1080);
    const QSize window(472, 278);
    struct Case {
        QRect main;
        QPoint expected;
    };
    // The window goes to the right edge of the main one unless it would leave the screen: 1500 +
    // 400 + 472 is past 1920, so x becomes 1920 - 472 = 1448. In these rows y is the smaller of
    // the main window's lower edge and the centred (1080 - 278) / 2 = 401.
    const Case cases[] = {
        { QRect(0, 0, 400, 400), QPoint(400, 400) }, // left: just right of and below it
        { QRect(700, 300, 400, 400), QPoint(1100, 401) }, // centre: right of it, centred
        { QRect(1500, 600, 400, 400), QPoint(1448, 401) }, // right: the screen's edge
        { QRect(1500, 100, 400, 100), QPoint(1448, 200) }, // high: just below it
    };
    for (const Case& c : cases)
        EXPECT_EQ(quickReferencePosition(screen, window, c.main), c.expected)
            << c.main.x() << "," << c.main.y();
}

TEST_F(SmallDialogsTest, QuickReferenceOpensOurHelpPageAndTheSupportMail)
{
    const SupportAddressSet address;
    ASSERT_TRUE(QFile::exists(folder.file(QStringLiteral("slvhelp.htm")))) << "supplied with the program";
    auto* help = new QuickReference(host, nullptr);
    help->show();
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Quick reference"));
    buttonNamed(help, QStringLiteral("View The Full Help File (html)"))->click();
    ASSERT_EQ(host.pages.size(), 1);
    EXPECT_EQ(host.pages[0], QUrl::fromLocalFile(folder.file(QStringLiteral("slvhelp.htm"))));

    for (const QString& label :
        { QStringLiteral("Quick Help"), QStringLiteral("Solvane 2005 (version 5.00)") }) {
        host.pages.clear();
        buttonNamed(help, label)->click();
        ASSERT_EQ(host.pages.size(), 1) << label.toStdString();
        EXPECT_EQ(host.pages[0].scheme(), QStringLiteral("mailto"));
        EXPECT_EQ(host.pages[0].path(), SupportContact::address());
        EXPECT_EQ(QUrlQuery(host.pages[0]).queryItemValue(QStringLiteral("Subject")),
            QStringLiteral("Solvane - help"));
    }
    help->close();
}

// Built without a support address: no line offers to write, and nothing opens a mail to nobody.
TEST_F(SmallDialogsTest, WithoutASupportAddressTheQuickReferenceOffersNoMail)
{
    auto* help = new QuickReference(host, nullptr);
    help->show();
    for (QAbstractButton* b : help->findChildren<QAbstractButton*>()) {
        EXPECT_FALSE(b->isVisible() && b->text().contains(QLatin1String("support"), Qt::CaseInsensitive))
            << b->text().toStdString();
        EXPECT_FALSE(b->isVisible() && b->text().startsWith(QLatin1String("Alarm didn't ring")))
            << b->text().toStdString();
    }
    buttonNamed(help, QStringLiteral("Quick Help"))->click();
    EXPECT_TRUE(host.pages.isEmpty());
    help->close();
}

TEST_F(SmallDialogsTest, TipsSwitchIsSavedWhenTheWindowCloses)
{
    for (const WayToToggle& way : kWaysToToggle) {
        SCOPED_TRACE(way.name);
        AppState::instance().settings.TipsOn = 1;
        QPointer<QuickReference> help = new QuickReference(host, nullptr);
        help->show();
        EXPECT_TRUE(help->TipsCheck()->isChecked());
        way.toggle(help->TipsCheck());
        EXPECT_FALSE(settingTrue(AppState::instance().settings.TipsOn));
        QTest::keyClick(help.data(), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(help.isNull());
        LoaderVar(quietNewUser());
        EXPECT_FALSE(settingTrue(AppState::instance().settings.TipsOn));
    }
}

TEST_F(SmallDialogsTest, DontShowAgainIsTakenHoweverItIsToggled)
{
    for (const WayToToggle& way : kWaysToToggle) {
        SCOPED_TRACE(way.name);
        AppState::instance().settings.vDontShow = false;
        QPointer<ScreenSaverAlert> alert = new ScreenSaverAlert(host);
        alert->show();
        way.toggle(alert->DontShow());
        EXPECT_TRUE(settingTrue(AppState::instance().settings.vDontShow));
        alert->closeButton()->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(SmallDialogsTest, AlarmReportOpensTheSupportMailEvenWhenCancelled)
{
    // The report goes out through this opener and not through host.openPage, so the test looks in
    // opener.urls.
    RecordingOpener opener;
    auto* help = new QuickReference(host, nullptr);
    help->show();
    for (const bool cancel : { false, true }) {
        opener.urls.clear();
        buttonNamed(help, QStringLiteral("Alarm didn't ring when expected? Report it for free help"))
            ->click();
        auto* ask = help->findChild<QInputDialog*>();
        ASSERT_NE(ask, nullptr);
        EXPECT_EQ(ask->labelText(), QStringLiteral("Please describe what happened in a few words"));
        // The &, # and % would split or garble the mail address if they were not encoded, so they
        // must come back unchanged after decoding.
        ask->setTextValue(QStringLiteral("It rang & then #stopped 100%"));
        cancel ? ask->reject() : ask->accept();
        // Also removes the answered question, so that findChild doesn't return the old one on the
        // second pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(opener.urls.size(), 1);
        QString decoded;
        for (const auto& item : QUrlQuery(opener.urls[0]).queryItems(QUrl::FullyDecoded))
            decoded += item.second + QLatin1Char('\n');
        EXPECT_TRUE(decoded.contains(QStringLiteral("Solvane - alarm troubleshooting")))
            << decoded.toStdString();
        // Cancelling leaves out only the typed words; the mail itself still opens with its
        // subject.
        EXPECT_EQ(decoded.contains(QStringLiteral("It rang & then #stopped 100%")), !cancel)
            << decoded.toStdString();
    }
    help->close();
}

TEST_F(SmallDialogsTest, ChecklistOkGoesOnIntoTheStandby)
{
    QPointer<SleepChecklist> list = new SleepChecklist(host);
    list->show();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Solvane Checklist"));
    // One press must ask the host for standby exactly once and also close the checklist, which
    // then deletes itself.
    list->okButton()->click();
    EXPECT_EQ(host.standbyRequests, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(list.isNull());
}

TEST_F(SmallDialogsTest, ScreenSaverAlertClosesOnlyByItsButton)
{
    QPointer<ScreenSaverAlert> alert = new ScreenSaverAlert(host);
    alert->show();
    EXPECT_EQ(alert->windowTitle(), QStringLiteral("Solvane Alert"));
    EXPECT_FALSE(alert->windowFlags() & Qt::WindowCloseButtonHint);
    // Neither a close request nor Escape may get rid of the warning, so it has to be still visible
    // after both.
    alert->close();
    QTest::keyClick(alert.data(), Qt::Key_Escape);
    EXPECT_TRUE(alert->isVisible());
    alert->DontShow()->click();
    // The choice is in the settings in memory as soon as the box is clicked, before the window
    // closes.
    EXPECT_TRUE(settingTrue(AppState::instance().settings.vDontShow));
    buttonNamed(alert, QStringLiteral("Show Me How"))->click();
    ASSERT_EQ(host.pages.size(), 1);
    // The help page is opened at its screenlock section, which the URL carries as the fragment.
    EXPECT_EQ(host.pages[0].fragment(), QStringLiteral("screenlock"));
    alert->closeButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alert.isNull());
}

// Where nothing can open a page or an address, the window says so instead of doing nothing.
TEST_F(SmallDialogsTest, AnAddressNothingCanOpenIsToldInAMessage)
{
    const SupportAddressSet address;
    auto* help = new QuickReference(host, nullptr);
    help->show();
    QPointer<ScreenSaverAlert> alert = new ScreenSaverAlert(host);
    alert->show();
    const QString page = QStringLiteral("No web browser could be started to show this page:\n")
        + folder.file(QStringLiteral("slvhelp.htm"));
    struct Case {
        QWidget* window;
        const char* link;
        QString message;
    };
    const Case cases[] = {
        { help, "View The Full Help File (html)", page },
        { help, "Quick Help",
            QStringLiteral("No e-mail program could be started to write to:\n") + SupportContact::address() },
        { alert, "Show Me How", page },
    };
    for (const bool opens : { true, false }) {
        host.pagesOpen = opens;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.link) + (opens ? " opens" : " does not open"));
            host.messages.clear();
            buttonNamed(c.window, QLatin1String(c.link))->click();
            EXPECT_EQ(host.messages, opens ? QStringList() : QStringList { c.message });
        }
    }
    help->close();
    alert->closeButton()->click();
}

}
