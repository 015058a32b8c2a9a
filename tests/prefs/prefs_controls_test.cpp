// The preferences driven as the keyboard and screen readers drive them: boxes and options
// toggled without a click, texts set without keystrokes, rows selected without becoming
// current; what the commit tells and asks; the Tab order and the focus mark of each tab.

#include "alarm/wake_time.h"
#include "core/app_state.h"
#include "core/settings_record.h"
#include "core/settings_store.h"
#include "core/startup_option.h"
#include "platform/registry.h"
#include "prefs/connection_page.h"
#include "prefs/general_page.h"
#include "prefs/newspapers_page.h"
#include "prefs/preferences.h"
#include "prefs/prefs_dialog.h"
#include "prefs/prefs_pages.h"
#include "prefs/sleep_music_page.h"
#include "prefs/sound_panel.h"
#include "prefs/wake_up_page.h"
#include "sound/sound_slots.h"

#include "recording_prefs_host.h"
#include "support/fake_clock.h"
#include "support/quiet_new_user.h"
#include "support/temp_program_folder.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A program folder as a start leaves it, the dialog with every page the program puts in it.
class PrefsControls : public ::testing::Test {
protected:
    // Settings are created, saved and then read back, so a test starts from what the files hold
    // rather than from values that were only ever in memory. Everything ends up in the AppState
    // singleton, which the dialog fills from and commits to.
    void SetUp() override
    {
        folder.installSupplied();
        // A fatal failure here leaves SetUp before prefs exists. GoogleTest then skips the test
        // body but still runs TearDown, where resetting an empty pointer does nothing.
        ASSERT_TRUE(CreateUser(quietNewUser()));
        SaveChanges();
        LoaderVar(quietNewUser());
        AppState::instance().DifficultyNames = { QStringLiteral("1- Slow Motion Brain   "),
            QStringLiteral("2- Not too hard please "), QStringLiteral("3- Com'on, bring it on!") };
        // The hook must be set before the first open(). It returns a newly allocated page for two
        // places and null for the others; newspapers() and the ConnectionPage casts below rely on
        // exactly these two types being placed.
        host.placePages = [](PrefsPages::Place place, PrefsHost& h) -> SettingsPage* {
            if (place == PrefsPages::Newspapers)
                return new NewspapersPage(h);
            // Both callbacks return false and leave their argument untouched, so the page gets no
            // connection text from them.
            if (place == PrefsPages::Connection)
                return new ConnectionPage(
                    h, { [](QString*) { return false; }, [](const QString&) { return false; } });
            return nullptr;
        };
        prefs = std::make_unique<Preferences>(host, nullptr);
    }
    // The preferences go first, while the host, folder and clock they work with are still alive.
    // No event loop runs in a test, so objects given to deleteLater() would survive into the next
    // test unless their deletion is delivered by hand.
    void TearDown() override
    {
        prefs.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The dialog belongs to prefs and is gone after a finished commit, so take the pointer afresh
    // from each call.
    PrefsDialog* open()
    {
        prefs->MontrerSetup();
        return prefs->dialog();
    }
    // The click runs the commit, and the second step carries out the dialog's deferred deletion.
    // Do not use the pointer passed in afterwards.
    void pressOK(PrefsDialog* d)
    {
        d->okButton()->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The settings record as "sv.ini" holds it now.
    SettingsRecord saved() const
    {
        // Decoding into a local record leaves AppState alone, unlike LoaderVar, so a test can
        // compare what is stored with what is in memory.
        SettingsRecord r;
        SettingsRecordFile::decode(folder.read(QStringLiteral("sv.ini")), r);
        return r;
    }
    // Gives null if the hook in SetUp placed no NewspapersPage. Callers use the result unchecked
    // and so depend on that hook.
    static NewspapersPage* newspapers(PrefsDialog* d)
    {
        return dynamic_cast<NewspapersPage*>(d->page(PrefsDialog::NewspapersTab));
    }
    // The variable is read at each call, so the path follows whatever configuration folder is in
    // force at that moment.
    static QString autostartEntry()
    {
        return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart/solvane.desktop");
    }

    // Six in the morning is one hour before the 7:00 AM wake-up time that the new user starts
    // with.
    FakeClock clock { QDateTime(QDate(2026, 3, 10), QTime(6, 0), QTimeZone("Europe/Berlin")) };
    TempProgramFolder folder;
    RecordingPrefsHost host;
    // Declared last, so it is destroyed first even without TearDown; the host it was given
    // outlives it.
    std::unique_ptr<Preferences> prefs;
};

// A toggle sends toggled but no clicked, as a key or a screen reader toggles a box.
TEST_F(PrefsControls, ABoxOrOptionToggledWithoutAClickIsTaken)
{
    // One control and the way to tell that its setting arrived. The cases run on one user without
    // a reset, so a setting stored by an earlier case is still there in the later ones.
    struct Case {
        const char* name;
        // A function rather than a pointer, because each case opens a new dialog and the control
        // does not exist before that.
        std::function<QAbstractButton*(PrefsDialog*)> control;
        bool atCommit; // the setting is taken over by OK, not at once
        // Evaluated up to twice: right after the toggle, and again after the settings have been
        // reloaded from the files.
        std::function<bool()> taken;
    };
    // A reference to the singleton, so the lambdas see the values LoaderVar brings in later.
    const AppState& s = AppState::instance();
    const Case cases[] = {
        { "arithmetic question", [](PrefsDialog* d) { return d->wakeUpPage()->ForceEq(); }, false,
            [&] { return s.record.ForceEq == 1; } },
        { "character string", [](PrefsDialog* d) { return d->wakeUpPage()->ForceStr(); }, false,
            [&] { return s.record.ForceStr == 1; } },
        { "auto-snooze", [](PrefsDialog* d) { return d->generalPage()->ASYesNo(); }, false,
            [&] { return s.record.autoSnoozeOn == 1 && s.record.autoSnoozeSeconds >= 10; } },
        { "newspapers each morning", [](PrefsDialog* d) { return newspapers(d)->aConnect(); }, true,
            [&] { return settingNumber(s.settings.DoCon) == 1; } },
        { "special dialer",
            [](PrefsDialog* d) {
                // The cast holds because the hook in SetUp puts a ConnectionPage in this place.
                // Option 2 is expected to store ChoixConnexion as 2.
                return static_cast<ConnectionPage*>(d->generalPage()->connectionPage())->aConnection(2);
            },
            false, [&] { return s.settings.ChoixConnexion == 2; } },
        { "run at login", [](PrefsDialog* d) { return d->generalPage()->ASStartup(1); }, false,
            [&] { return settingNumber(s.settings.OnStartup) == 1 && QFile::exists(autostartEntry()); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrefsDialog* d = open();
        QAbstractButton* control = c.control(d);
        // The spy has to be attached before the toggle, or a click signal sent by it would go
        // unnoticed.
        QSignalSpy clicks(control, &QAbstractButton::clicked);
        control->toggle();
        // True only if the control was off before, so the starting settings must leave it
        // unchecked.
        ASSERT_TRUE(control->isChecked());
        // Proves the premise: a page that listened to clicked alone would have heard nothing so
        // far.
        ASSERT_EQ(clicks.count(), 0);
        if (!c.atCommit) {
            EXPECT_TRUE(c.taken()) << "at once";
        }
        pressOK(d);
        // Reloading replaces the values in memory, so the second check can pass only on what the
        // commit wrote.
        LoaderVar(quietNewUser());
        EXPECT_TRUE(c.taken()) << "after OK";
    }

    // The weekly option, toggled, moves the grid over the daily time as the link does.
    PrefsDialog* d = open();
    // The weekly option has no accessor used here, so it is found by its caption. If the caption
    // changes, the pointer stays null and the assertion below stops the test.
    WakeUpPage* w = d->wakeUpPage();
    QRadioButton* weekly = nullptr;
    for (QRadioButton* r : w->findChildren<QRadioButton*>())
        if (r->text() == QStringLiteral("Or ring according to weekly schedule:"))
            weekly = r;
    ASSERT_NE(weekly, nullptr);
    weekly->toggle();
    // Index 0 of the stack is the single daily time, index 1 the weekly grid. The legend always
    // names the mode the link would lead to, not the one shown.
    EXPECT_EQ(w->timeStack()->currentIndex(), 1);
    EXPECT_EQ(w->ToggleLegend()->text(), QStringLiteral("to enter your wake up time using a single setting"));
}

TEST_F(PrefsControls, TurningTheAlarmOffByAToggleAsksAndANoPutsItBackUnstored)
{
    // A box whose switching off must be confirmed, the exact question, and the stored flag it
    // controls. The flag is compared with 0 and not with 1, because other nonzero values also
    // count as on.
    struct Case {
        const char* name;
        std::function<QCheckBox*(WakeUpPage*)> box;
        QString question;
        std::function<qint16(const SettingsRecord&)> stored;
    };
    // The page counts weekdays from 0 and the record from 1, both starting at Sunday: Woff(0)
    // belongs to weekdayEnabled[1].
    const Case cases[] = {
        { "the alarm", [](WakeUpPage* w) { return w->ASAlarmePar(); },
            QStringLiteral("If you turn off the alarm, it won't sound!!! Are you sure that's really what you "
                           "want to do?"),
            [](const SettingsRecord& r) { return r.AlarmOn; } },
        { "Sunday", [](WakeUpPage* w) { return w->Woff(0); },
            QStringLiteral(
                "If you turn off the alarm, it won't sound on this day!!! Are you sure that's really "
                "what you want to do?"),
            [](const SettingsRecord& r) { return r.weekdayEnabled[1]; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No: the box comes back on, without a second toggled (no question again), and nothing is stored.
        host.questions.clear();
        host.answerYes = false;
        PrefsDialog* d = open();
        QCheckBox* box = c.box(d->wakeUpPage());
        ASSERT_TRUE(box->isChecked());
        QSignalSpy toggles(box, &QAbstractButton::toggled);
        box->toggle();
        EXPECT_EQ(host.questions, QStringList { c.question });
        EXPECT_TRUE(box->isChecked());
        // The box changes twice, off by the toggle and on again by the answer, yet only the first
        // change may be signalled.
        EXPECT_EQ(toggles.count(), 1);
        pressOK(d);
        EXPECT_NE(c.stored(saved()), 0);

        // An unanswered question stores nothing either, even when OK comes first.
        host.holdAnswers = true;
        // With holdAnswers set the host keeps each answer callback in held. Emptying the list
        // first makes the size check count this round's question alone.
        host.held.clear();
        d = open();
        box = c.box(d->wakeUpPage());
        box->toggle();
        // Fatal on purpose: front() of an empty container is undefined.
        ASSERT_EQ(host.held.size(), 1u);
        pressOK(d);
        EXPECT_NE(c.stored(saved()), 0) << "OK before the answer";
        // The callback runs after its dialog has been deleted, so it must neither touch the dead
        // page nor change the stored flag.
        host.held.front()(true);
        EXPECT_NE(c.stored(saved()), 0) << "a late answer to a dialog gone";

        // Yes: off, and stored so.
        host.held.clear();
        d = open();
        box = c.box(d->wakeUpPage());
        box->toggle();
        ASSERT_EQ(host.held.size(), 1u);
        host.held.front()(true);
        EXPECT_FALSE(box->isChecked());
        pressOK(d);
        // Back to immediate answers, since the next case begins with the round in which the host
        // says No by itself.
        host.holdAnswers = false;
        EXPECT_EQ(c.stored(saved()), 0);
    }
}

TEST_F(PrefsControls, TheCommitMakesTheLoginEntryFollowTheStoredChoice)
{
    // Commands are compared as argument lists, so a difference in quoting alone does not count as
    // a difference.
    const QStringList command = QProcess::splitCommand(startupCommandLine());
    struct Case {
        const char* name;
        int onStartup;
        // Whether the autostart file exists before and after a commit in which no control was
        // touched.
        bool entryBefore;
        bool entryAfter;
    };
    const Case cases[] = {
        { "a start without its entry gets it back", 1, false, true },
        { "the tray start too", 2, false, true },
        { "no start leaves no entry behind", 0, true, false },
        { "an entry already there stays", 1, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left. For a missing file remove() just returns false,
        // which is fine here.
        QFile::remove(autostartEntry());
        if (c.entryBefore) {
            // The entry is put there through the same Run key that the check below reads back, so
            // both go through the platform layer.
            ASSERT_TRUE(WriteRegString(
                RegRoot::LocalMachine, Registry::kRunKey, QStringLiteral("Solvane"), startupCommandLine()));
        }
        // Set before open(), because the fill takes the option from the state and the commit takes
        // it back from the option.
        AppState::instance().settings.OnStartup = c.onStartup;
        // No option is clicked, so whatever happens to the entry is the work of the commit.
        pressOK(open());
        EXPECT_EQ(QFile::exists(autostartEntry()), c.entryAfter);
        if (c.entryAfter) {
            EXPECT_EQ(QProcess::splitCommand(
                          ReadRegValue(RegRoot::LocalMachine, Registry::kRunKey, QStringLiteral("Solvane"))
                              .toString()),
                command);
        }
        EXPECT_EQ(settingNumber(AppState::instance().settings.OnStartup), c.onStartup);
    }
}

TEST_F(PrefsControls, TextsSetWithoutKeystrokesAreTaken)
{
    PrefsDialog* d = open();
    // setText() sends textChanged but never textEdited, so a page listening to the latter would
    // miss this path. The next check runs before OK, which shows that the record follows at once.
    d->generalPage()->ASmpPath()->setText(QStringLiteral("/usr/bin/vlc"));
    EXPECT_EQ(AppState::instance().record.externalProgram.trimmed(), QStringLiteral("/usr/bin/vlc"));
    pressOK(d);
    EXPECT_EQ(saved().externalProgram.trimmed(), QStringLiteral("/usr/bin/vlc"));
}

TEST_F(PrefsControls, ARowSelectedWithoutBecomingCurrentIsChosen)
{
    // Both titles must be in the state before the dialog fills its list. Two are needed because
    // the test later picks row 1, which is not the row a list would start on.
    AppState::instance().ListeJ[1]
        = { QStringLiteral("#S United States #T Alpha Daily #U http://alpha.example/"),
              QStringLiteral("#S United States #T Beta Times #U http://beta.example/") };
    PrefsDialog* d = open();
    SoundPanel* p = d->soundPanel();
    QListWidget* list = p->presets();
    int preset = -1;
    // The current row is left out, since selecting it again would change nothing. There is no
    // break, so the last matching preset wins.
    for (int i = 0; i < int(p->rows().size()); ++i)
        if (p->rows()[i].kind == SoundKind::Preset && i != list->currentRow())
            preset = i;
    ASSERT_GE(preset, 0);
    // What a screen reader's toggle of a row does: select it, and nothing more.
    list->selectionModel()->select(list->model()->index(preset, 0), QItemSelectionModel::ClearAndSelect);
    AppState& s = AppState::instance();
    // The selection moved but the current row did not, so a handler for the current row alone
    // would have left the old sound in slot 1.
    EXPECT_EQ(s.record.soundKind[1], SoundKind::Preset);
    EXPECT_EQ(s.record.presetFile[1], p->rows()[preset].file);
    EXPECT_EQ(host.previews, QStringList { p->rows()[preset].file });

    // A newspaper title selected so, then Add; an entry of the final list selected so, then Remove.
    d->Onglet_Click(PrefsDialog::NewspapersTab);
    NewspapersPage* n = newspapers(d);
    // Fatal, because item(1) below would be null in a shorter list.
    ASSERT_GT(n->aJournal()->count(), 1);
    const QString title = n->aJournal()->item(1)->text();
    n->aJournal()->selectionModel()->select(
        n->aJournal()->model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
    n->aAddToList()->click();
    ASSERT_EQ(n->aAdresses()->count(), 1);
    EXPECT_TRUE(n->aAdresses()->item(0)->text().startsWith(title + QStringLiteral(" @ http")));
    // Whatever Add left selected is cleared, so the entry Remove works on is the one picked by the
    // next step.
    n->aAdresses()->clearSelection();
    n->aAdresses()->selectionModel()->select(
        n->aAdresses()->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    n->aRemoveURL()->click();
    EXPECT_EQ(n->aAdresses()->count(), 0);
}

TEST_F(PrefsControls, EveryTimeTheCommitCannotTakeIsToldAndKeepsItsStoredValue)
{
    AppState& s = AppState::instance();
    // A copy, because the commit writes into the record that s refers to.
    const SettingsRecord before = s.record;
    PrefsDialog* d = open();
    WakeUpPage* w = d->wakeUpPage();
    // Whour(2) is Tuesday, stored in weeklyTimes[3]; Whour(5) is Friday, stored in weeklyTimes[6].
    // Tuesday 7:75 and the daily hour 13 are out of range, while Friday 6:30 is good and has to
    // get through.
    w->Whour(2)->setText(QStringLiteral("7"));
    w->Wminute(2)->setText(QStringLiteral("75"));
    w->Whour(5)->setText(QStringLiteral("6"));
    w->Wminute(5)->setText(QStringLiteral("30"));
    w->Heures()->setText(QStringLiteral("13"));
    d->generalPage()->txSnoozeDelay()->setText(QStringLiteral("12"));
    pressOK(d);
    // Both refusals share one message, the daily time first, instead of one box for each field.
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_EQ(host.messages[0],
        QStringLiteral("Hours or minutes exceed normal values\n\n"
                       "Wake up time 13:00 was not taken: it stays 7:00 AM.\n"
                       "Tue 7:75 was not taken: it stays 7:00 AM."));
    const SettingsRecord after = saved();
    // Exact comparison of doubles is right here: a refused time must be left untouched, not
    // written again in another form.
    EXPECT_EQ(after.dailyWakeTime, before.dailyWakeTime);
    EXPECT_EQ(after.weeklyTimes[3], before.weeklyTimes[3]);
    EXPECT_NE(after.weeklyTimes[6], before.weeklyTimes[6]) << "the good times are taken";
    LoaderVar(quietNewUser());
    EXPECT_EQ(s.settings.SnoozeDelay, 12) << "and the other edits";
}

TEST_F(PrefsControls, TheActivateQuestionComesBeforeTheSaveAndItsAnswerIsSaved)
{
    // The three ways in which the pending question can end, with the alarm flag expected
    // afterwards. Quitting without an answer counts as No.
    struct Case {
        const char* name;
        std::function<void()> answer;
        qint16 alarmOn;
    };
    const Case cases[] = {
        { "Yes", [this] { host.held.back()(true); }, 1 },
        { "No", [this] { host.held.back()(false); }, 0 },
        { "the quit before an answer", [this] { prefs->commitIfOpen(); }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have stored the alarm as off. It must be on here, both for the
        // click to raise its question and for the file to show a value that has not yet changed.
        AppState::instance().record.AlarmOn = 1;
        SaveChanges();
        host.holdAnswers = true;
        host.held.clear();
        host.titles.clear();
        PrefsDialog* d = open();
        d->wakeUpPage()->ASAlarmePar()->click();
        ASSERT_EQ(host.held.size(), 1u);
        host.held.back()(true); // yes, off
        // Entering a time field is what makes the commit ask about activating the alarm. The event
        // is sent directly, so this works even if the window is not active.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(d->wakeUpPage()->MinutesTx(), &in);
        d->okButton()->click();
        // Two titles: the question for switching the alarm off, already answered, and the one
        // raised by OK.
        ASSERT_EQ(host.titles.size(), 2);
        EXPECT_EQ(host.titles.back(), QStringLiteral("Activate Alarm?"));
        EXPECT_EQ(saved().AlarmOn, 1) << "nothing is saved before the answer";
        EXPECT_NE(prefs->dialog(), nullptr);
        c.answer();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(prefs->dialog(), nullptr) << "the commit ended";
        EXPECT_EQ(saved().AlarmOn, c.alarmOn);
        EXPECT_EQ(AppState::instance().record.AlarmOn, c.alarmOn);
        if (!host.held.empty())
            host.held.back()(true); // an answer after the quit changes nothing
        EXPECT_EQ(saved().AlarmOn, c.alarmOn);
        host.holdAnswers = false;
    }
}

TEST_F(PrefsControls, NothingHiddenIsAnnouncedNorNamesAButtonThatIsNotThere)
{
    PrefsDialog* d = open();
    QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(d->tabBar());
    ASSERT_NE(tabs, nullptr);
    QStringList named;
    for (int i = 0; i < tabs->childCount(); ++i) {
        QAccessibleInterface* tab = tabs->child(i);
        // A tab bar also has accessible children that are not tabs, such as its scroll buttons, so
        // the role decides.
        if (tab && tab->role() == QAccessible::PageTab)
            named << tab->text(QAccessible::Name);
    }
    EXPECT_EQ(named,
        (QStringList { QStringLiteral("Wake Up Alarm"), QStringLiteral("Newspapers"),
            QStringLiteral("Reminders"), QStringLiteral("Preferences"), QStringLiteral("Sleep To Music") }));

    // A preset has nothing to select: no "Currently selected:" line, no "Click button to select one".
    SoundPanel* p = d->soundPanel();
    // Fatal, because the visibility checks below only mean something while slot 1 holds a preset.
    ASSERT_EQ(trimmedSetting(AppState::instance().record.soundKind[1]), SoundKind::Preset);
    // isVisibleTo() asks whether the widget would show within the panel, regardless of whether the
    // window itself is on screen.
    EXPECT_FALSE(p->selectButton()->isVisibleTo(p));
    EXPECT_FALSE(p->selectedLabel()->isVisibleTo(p));
    p->presets()->setCurrentRow(0); // a single file: its button and what it chose
    EXPECT_TRUE(p->selectButton()->isVisibleTo(p));
    EXPECT_TRUE(p->selectedLabel()->isVisibleTo(p));
    EXPECT_EQ(p->selectedLabel()->text(), QStringLiteral("Click button to select one"));
}

TEST_F(PrefsControls, TabGoesDownEachTabAndTheFocusShows)
{
    // With a single file in slot 4 the select button shows on the Sleep To Music tab, and so
    // belongs in that tab's walk below. This must be set before open().
    AppState::instance().record.soundKind[4] = SoundKind::SingleFile;
    PrefsDialog* d = open();
    // What Tab reaches from a widget: the next one in the chain that takes the focus and shows.
    const auto next = [d](QWidget* at) {
        // The focus chain is a ring and the loop takes at least one step, so the start widget can
        // come back only after a full round.
        do
            at = at->nextInFocusChain();
        while (at->focusPolicy() == Qt::NoFocus || !at->isVisibleTo(d));
        return at;
    };
    // Each step goes on from the widget really reached, not from the expected one, so one wrong
    // link shows up in the steps after it too.
    const auto walk = [&](const QList<QWidget*>& expected) {
        QWidget* at = expected.first();
        for (int i = 1; i < expected.size(); ++i) {
            at = next(at);
            EXPECT_EQ(at, expected[i]) << i << " " << at->accessibleName().toStdString();
        }
    };
    SoundPanel* p = d->soundPanel();
    WakeUpPage* w = d->wakeUpPage();
    // These short walks check the joints: tab bar to page, page to sound panel, panel to OK and
    // back to the tab bar.
    walk({ d->tabBar(), w->ASAlarmePar() });
    walk({ w->TestStr(), p->presets() });
    walk({ p->volumeKnob(), d->okButton(), d->tabBar() });

    d->Onglet_Click(PrefsDialog::NewspapersTab);
    NewspapersPage* n = newspapers(d);
    walk({ d->tabBar(), n->aConnect(), n->aCategorie2(), n->aJournal(), n->aAddToList(), n->aRemoveURL(),
        n->aPrevoir(), n->aAdresses(), n->aOwnURL(), d->okButton() });

    d->Onglet_Click(PrefsDialog::PreferencesTab);
    GeneralPage* g = d->generalPage();

    auto* c = static_cast<ConnectionPage*>(g->connectionPage());
    // The connection page lies inside the general page, so its controls must come between the tab
    // bar and AMakeVisible.
    walk({ d->tabBar(), c->aConnection(0) });
    walk({ c->aCbrowser(), g->AMakeVisible() });
    walk({ g->ASStartup(2), d->okButton() });

    // The sound panel stands above the sleep options.
    d->Onglet_Click(PrefsDialog::SleepMusicTab);
    SleepMusicPage* sm = d->sleepMusicPage();
    walk({ d->tabBar(), p->presets(), p->selectButton(), p->fadeIn() });
    walk({ p->volumeKnob(), sm->aPlaySleeps(), sm->aSleepTout(), sm->aFadeOver(), sm->aStandByAfter(),
        d->okButton() });

    // Tab onto the sound list, which shows no focus of its own: a mark appears around it.
    d->Onglet_Click(PrefsDialog::WakeUpTab);
    // The key press needs real keyboard focus, which only an active window has. Activation is
    // asynchronous, hence the wait.
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    w->TestStr()->setFocus(Qt::OtherFocusReason);
    // The list's rectangle in dialog coordinates, grown by 4 pixels on each side, because the mark
    // is drawn outside the list.
    const QRect around
        = QRect(p->presets()->mapTo(d, QPoint(0, 0)), p->presets()->size()).adjusted(-4, -4, 4, 4);
    const QImage before = d->grab(around).toImage();
    QTest::keyClick(w->TestStr(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), p->presets());
    const QImage after = d->grab(around).toImage();
    int changed = 0;
    // Row 1 of the picture lies in the 4-pixel margin, 3 pixels above the list. More than half of
    // its width must have changed, so a few stray pixels are not enough.
    for (int x = 0; x < around.width(); ++x)
        if (before.pixel(x, 1) != after.pixel(x, 1))
            ++changed;
    EXPECT_GT(changed, around.width() / 2) << "a mark along the top of the list";
}

}
