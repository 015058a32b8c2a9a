// Nothing the preferences and the small windows open may hold up the main window: with each of
// them open, the main window still takes the pointer and the keys, so Stop, Snooze and Play stay
// in reach. A window that waits for an answer may hold up the window it belongs to, never the
// main window.

#include "core/app_state.h"
#include "core/settings_store.h"
#include "prefs/newspapers_page.h"
#include "prefs/preferences.h"
#include "prefs/prefs_dialog.h"
#include "prefs/prefs_pages.h"
#include "prefs/quiet_prefs_program.h"
#include "prefs/small_dialogs.h"
#include "prefs/sound_panel.h"
#include "prefs/standard_prefs_host.h"
#include "sound/sound_slots.h"

#include "support/quiet_alarm_host.h"
#include "support/quiet_new_user.h"
#include "support/temp_program_folder.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Stands in for the main window and notes when Qt holds it up for a modal window.
class MainWindowStandIn final : public QWidget {
public:
    MainWindowStandIn()
    {
        setWindowTitle(QStringLiteral("Solvane"));
        resize(392, 398);
    }
    bool heldUp() const { return m_heldUp; }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::WindowBlocked)
            m_heldUp = true;
        else if (e->type() == QEvent::WindowUnblocked)
            m_heldUp = false;
        return QWidget::event(e);
    }

private:
    bool m_heldUp = false;
};

QWidget* shownWindow(const QString& title)
{
    QWidget* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title)
            found = w;
    return found;
}

QPushButton* buttonNamed(QWidget* w, const QString& name)
{
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->accessibleName() == name || b->text() == name)
            return b;
    return nullptr;
}

class StopReachable : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.installSupplied();
        ASSERT_TRUE(CreateUser(quietNewUser()));
        SaveChanges();
        LoaderVar(quietNewUser());
        main.show();
        QApplication::processEvents();
    }
    void TearDown() override { closeEverythingButTheMainWindow(); }

    PrefsDialog* preferences()
    {
        if (!prefs)
            prefs = std::make_unique<Preferences>(host, &main);
        prefs->MontrerSetup();
        return prefs->dialog();
    }
    // Selects the panel's row of a kind and presses its select button.
    void selectButtonOf(const QString& kind)
    {
        SoundPanel* panel = preferences()->soundPanel();
        for (int i = 0; i < int(panel->rows().size()); ++i)
            if (panel->rows()[i].kind == kind)
                panel->presets()->setCurrentRow(i);
        panel->selectButton()->click();
    }
    void closeEverythingButTheMainWindow()
    {
        prefs.reset();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &main && w->isVisible())
                w->close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The newspapers page of the program; the other places show their headings.
    class NewspapersOnly final : public QuietPrefsProgram {
    public:
        SettingsPage* makePage(PrefsPages::Place place, PrefsHost& host) override
        {
            if (place == PrefsPages::Newspapers)
                return new NewspapersPage(host);
            return QuietPrefsProgram::makePage(place, host);
        }
    };

    TempProgramFolder folder;
    NewspapersOnly program;
    QuietStandby night;
    QuietPageOpener pages;
    StandardPrefsHost host { program, night.standby, pages };
    MainWindowStandIn main;
    std::unique_ptr<Preferences> prefs;
};

TEST_F(StopReachable, NoWindowOfThePreferencesOrTheSmallDialogsHoldsUpTheMainWindow)
{
    const auto nothing = [](const QString&) {};
    struct Case {
        const char* window; // its title
        std::function<void()> open;
    };
    const Case cases[] = {
        { "Solvane Setup", [&] { preferences(); } },
        { "Please Select File", [&] { selectButtonOf(SoundKind::SingleFile); } },
        { "Select a folder", [&] { host.chooseFolder(preferences(), nothing); } },
        { "Please Select File",
            [&] { host.chooseFile(preferences(), QStringLiteral("Programs (*)"), true, nothing); } },
        { "Radio Selector", [&] { selectButtonOf(SoundKind::Radio); } },
        { "Solvane",
            [&] {
                PrefsDialog* d = preferences();
                d->Onglet_Click(PrefsDialog::NewspapersTab);
                buttonNamed(d, QStringLiteral("Enter a web site address manually"))->click();
            } },
        { "Solvane",
            [&] { host.showMessage(&main, QStringLiteral("Hours or minutes exceed normal values")); } },
        { "Activate Alarm?",
            [&] {
                host.askYesNo(
                    &main, QStringLiteral("Activate?"), QStringLiteral("Activate Alarm?"), [](bool) {});
            } },
        { "Quick reference", [&] { showQuickReference(host, &main); } },
        { "Solvane",
            [&] {
                showQuickReference(host, &main);
                buttonNamed(shownWindow(QStringLiteral("Quick reference")),
                    QStringLiteral("Alarm didn't ring when expected? Report it for free help"))
                    ->click();
            } },
        { "Solvane Checklist", [&] { showSleepChecklist(host, &main); } },
        { "Solvane Alert", [&] { showScreenSaverAlert(host, &main); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        c.open();
        QApplication::processEvents();
        EXPECT_NE(shownWindow(QLatin1String(c.window)), nullptr) << "the window did not open";
        EXPECT_FALSE(main.heldUp()) << "the main window is held up";
        closeEverythingButTheMainWindow();
        ASSERT_FALSE(main.heldUp());
    }
}

}
