// The preferences dialog offscreen: its frame, the fill of every page from the state, and the
// commit back into the state and the settings files.

#include "alarm/wake_time.h"
#include "core/app_state.h"
#include "core/ole_date.h"
#include "core/settings_store.h"
#include "prefs/general_page.h"
#include "prefs/preferences.h"
#include "prefs/prefs_dialog.h"
#include "prefs/prefs_pages.h"
#include "prefs/settings_page.h"
#include "prefs/sleep_music_page.h"
#include "prefs/sound_panel.h"
#include "prefs/wake_up_page.h"
#include "sound/sound_slots.h"

#include "recording_prefs_host.h"
#include "support/fake_clock.h"
#include "support/quiet_new_user.h"
#include "support/temp_program_folder.h"
#include "window_fit.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

namespace {

// An OLE date keeps the day in the whole part and the time in the fraction, so 18:00 ends in .75.
// The day is the one the fake clock shows.
double at(int h, int m)
{
    return OleDate::fromDateTime(QDate(2026, 3, 10), QTime(h, m));
}
// Drops the day, so a test compares times of day whatever date the commit stored with them.
QTime timeOf(double ole)
{
    return OleDate::time(ole);
}

// A program folder as a start leaves it: the supplied files, a new user's settings saved and
// read back, and the clock at a fixed morning.
class PrefsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.installSupplied();
        // If this fails, the test body is skipped but TearDown still runs, with prefs empty.
        ASSERT_TRUE(CreateUser(quietNewUser()));
        SaveChanges();
        LoaderVar(quietNewUser());
        AppState& s = AppState::instance();
        s.DifficultyNames = { QStringLiteral("1- Slow Motion Brain   "),
            QStringLiteral("2- Not too hard please "), QStringLiteral("3- Com'on, bring it on!") };
        DisplayWUPTime();
        // No placePages hook is set here. A test that needs its own page in the dialog must set
        // host.placePages before open().
        prefs = std::make_unique<Preferences>(host, nullptr);
    }
    // Many tests end with their dialog still open or only hidden. It is destroyed here together
    // with prefs, and the pending deletions are delivered so that nothing reaches the next test.
    void TearDown() override
    {
        prefs.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // After Esc a second call shows the stored settings again rather than the abandoned edits;
    // reshowIfOpen() is the way to keep those.
    PrefsDialog* open()
    {
        prefs->MontrerSetup();
        return prefs->dialog();
    }
    // OK, then the unload completes.
    void pressOK(PrefsDialog* d)
    {
        // Once the deletion below has been delivered, the pointer passed in is dead. Tests take a
        // new one from open().
        d->okButton()->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // setText() replaces the whole text and sends textChanged but no key events. It does not leave
    // the field, so corrections made on leaving need a call of leave() afterwards.
    static void type(QLineEdit* e, const QString& text)
    {
        e->setFocus(Qt::OtherFocusReason);
        e->selectAll();
        e->setText(text);
    }
    // The focus enters a field as a click puts it there.
    static void focusIn(QWidget* w)
    {
        // Sent straight to the widget, so its focus handling runs even if the window is inactive,
        // and the application's focus widget does not change.
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(w, &in);
    }
    // Moves the focus away from a field, as the user's click on another control does.
    static void leave(QLineEdit* e, QWidget* next)
    {
        // The FocusOut is delivered by hand, which makes the field's check run whether or not the
        // field really held the keyboard focus.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(e, &out);
        next->setFocus(Qt::TabFocusReason);
    }

    // The day is the one at() uses, and the hour lies before the new user's 7:00 AM wake-up time.
    FakeClock clock { QDateTime(QDate(2026, 3, 10), QTime(6, 0), QTimeZone("Europe/Berlin")) };
    TempProgramFolder folder;
    RecordingPrefsHost host;
    // Declared after the host and so destroyed before it, as it keeps working with the host until
    // the end.
    std::unique_ptr<Preferences> prefs;
};

TEST_F(PrefsDialogTest, FrameIsAFixedModelessWindowWithTheTabs)
{
    PrefsDialog* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Solvane Setup"));
    EXPECT_FALSE(d->isModal());
    EXPECT_TRUE(d->isVisible());
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(d->minimumSize(), QSize(638, 532));
    EXPECT_EQ(d->maximumSize(), QSize(638, 532));
    // All six captions in tab order; only the first five are compared, as the last one needs test
    // mode.
    const QStringList captions
        = { QStringLiteral("Wake Up Alarm"), QStringLiteral("Newspapers"), QStringLiteral("Reminders"),
              QStringLiteral("Preferences"), QStringLiteral("Sleep To Music"), QStringLiteral("Playlists") };
    // The count shows that the sixth tab is missing from the bar altogether, not just hidden in
    // it.
    ASSERT_EQ(d->tabBar()->count(), 5) << "the Playlists tab is for test mode only";
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(d->tabBar()->tabText(i), captions[i]);
    EXPECT_TRUE(AppState::instance().PreferencesOpen);
}

TEST_F(PrefsDialogTest, PlaylistsTabShowsInTestMode)
{
    // Must be set before open(), so that the dialog is built with the extra tab.
    AppState::instance().TestMode = true;
    PrefsDialog* d = open();
    EXPECT_TRUE(d->tabBar()->isTabVisible(5));
    d->Onglet_Click(5);
    // Tab index 5 works on sound slot 6, and the shared sound panel stays out of view there.
    EXPECT_EQ(AppState::instance().PanelSlot, 6);
    EXPECT_FALSE(d->soundPanel()->isVisible());
}

TEST_F(PrefsDialogTest, TabsPlaceTheSoundPanelAndItsSlot)
{
    // For a tab index, the sound slot it makes current and whether the sound panel shows on it.
    struct Case {
        int tab;
        int slot;
        bool panelShown;
    };
    // The slot is not simply the tab index plus one: tab 2 uses slot 2 and tab 4 uses slot 4. Tab
    // 0 comes again at the end to show that the panel finds its way back to the first page.
    const Case cases[] = { { 0, 1, true }, { 1, 2, false }, { 2, 2, true }, { 3, 4, false }, { 4, 4, true },
        { 0, 1, true } };
    PrefsDialog* d = open();
    for (const Case& c : cases) {
        d->Onglet_Click(c.tab);
        EXPECT_EQ(AppState::instance().PanelSlot, c.slot) << c.tab;
        EXPECT_EQ(AppState::instance().PreferencesTab, c.tab);
        EXPECT_EQ(d->soundPanel()->isVisible(), c.panelShown) << c.tab;
        if (c.panelShown) {
            // There is one sound panel, moved from tab to tab. It sits beside the page and not
            // inside it, so the test looks for it under the page's parent.
            EXPECT_TRUE(d->page(c.tab)->parentWidget()->isAncestorOf(d->soundPanel())) << c.tab;
        }
    }
}

TEST_F(PrefsDialogTest, CtrlTabWalksTheTabsAndWraps)
{
    // Test mode adds tab 5, which makes it possible to show that Ctrl+Tab passes over it.
    AppState::instance().TestMode = true;
    PrefsDialog* d = open();
    d->Onglet_Click(0);
    // Starting on tab 0, the key goes through 1, 2, 3 and 4, then back to 0 without stopping at 5,
    // and on to 1.
    const int expected[] = { 1, 2, 3, 4, 0, 1 };
    for (int e : expected) {
        // The key is sent to a check box inside a page, so the dialog must catch it from a child
        // and not only when it has the focus itself.
        QTest::keyClick(d->wakeUpPage()->ForceEq(), Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(d->CurOng(), e);
    }
    // Tab 5 can be reached by a click alone, but Ctrl+Tab still leads out of it, to tab 0.
    d->Onglet_Click(5);
    QTest::keyClick(d, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(d->CurOng(), 0);
    QTest::keyClick(d, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(d->CurOng(), 0) << "Ctrl+Shift+Tab does nothing";
}

TEST_F(PrefsDialogTest, OpenedFromTheClockDigitsShowsTheWakeUpTab)
{
    PrefsDialog* d = open();
    // The choice is kept in AppState::PreferencesTab, so it outlives the dialog that the commit
    // deletes.
    d->Onglet_Click(3);
    pressOK(d);
    d = open();
    EXPECT_EQ(d->CurOng(), 3) << "the tab shown last";
    pressOK(d);
    // The remembered tab is still 3 here; this way of opening overrides it.
    prefs->showFromClockDigits();
    EXPECT_EQ(prefs->dialog()->CurOng(), 0);
}

TEST_F(PrefsDialogTest, EscOnlyHidesAndTheCloseBoxCommits)
{
    PrefsDialog* d = open();
    // The raw bytes of the file, to show that Esc writes nothing at all.
    const QByteArray before = folder.read(QStringLiteral("sv.ini"));
    type(d->generalPage()->txSnoozeDelay(), QStringLiteral("17"));
    QTest::keyClick(d, Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(prefs->dialog(), d) << "still loaded";
    EXPECT_TRUE(AppState::instance().PreferencesOpen);
    // 5 is the new user's delay; the 17 so far exists only in the hidden field.
    EXPECT_EQ(AppState::instance().settings.SnoozeDelay, 5);
    EXPECT_EQ(folder.read(QStringLiteral("sv.ini")), before);

    // Brings the same dialog back without filling it, whereas open() would show the stored 5
    // again.
    prefs->reshowIfOpen();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->generalPage()->txSnoozeDelay()->text(), QStringLiteral("17")) << "shown again, not refilled";

    // Closing the window takes the same path as OK: commit, then deferred deletion, which has to
    // be delivered here.
    d->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(prefs->dialog(), nullptr);
    EXPECT_FALSE(AppState::instance().PreferencesOpen);
    EXPECT_EQ(AppState::instance().settings.SnoozeDelay, 17);
    // One re-arming for the whole sequence, so neither Esc nor the reshow counted as a commit.
    EXPECT_EQ(host.rearmed, 1);
    LoaderVar(quietNewUser());
    EXPECT_EQ(AppState::instance().settings.SnoozeDelay, 17) << "saved";
}

TEST_F(PrefsDialogTest, ReopeningAfterEscShowsTheSettingsAsTheyStand)
{
    PrefsDialog* d = open();
    type(d->generalPage()->txSnoozeDelay(), QStringLiteral("17"));
    QTest::keyClick(d, Qt::Key_Escape);
    // The pointer is taken again, since the hidden dialog need not be the one shown now.
    d = open();
    EXPECT_EQ(d->generalPage()->txSnoozeDelay()->text(), QStringLiteral("5"));
    // Three entries and not six: opening again must not append the names to a list that already
    // has them.
    EXPECT_EQ(d->wakeUpPage()->LevelEq()->count(), 3);
    EXPECT_EQ(d->wakeUpPage()->LevelStr()->count(), 3);
    // The trailing blanks of the name are kept in the list as they stand in the state.
    EXPECT_EQ(d->wakeUpPage()->LevelEq()->itemText(0), QStringLiteral("1- Slow Motion Brain   "));
}

TEST_F(PrefsDialogTest, QuitCommitsADialogHiddenByEsc)
{
    PrefsDialog* d = open();
    type(d->generalPage()->txSnoozeDelay(), QStringLiteral("9"));
    QTest::keyClick(d, Qt::Key_Escape);
    // The commit reads the controls although the dialog is hidden, so the edit that Esc left
    // pending is taken over on quitting.
    prefs->commitIfOpen();
    EXPECT_EQ(AppState::instance().settings.SnoozeDelay, 9);
    prefs->commitIfOpen(); // a second quit path commits nothing twice
    // The re-arming stands for the number of commits: two calls, one commit.
    EXPECT_EQ(host.rearmed, 1);
}

// What the fill shows for stored values, and which of them it corrects in the state.
TEST_F(PrefsDialogTest, FillShowsTheStateAndClampsStoredValues)
{
    // A stored value, set in the state before the dialog opens, and what must then be seen. The
    // check gets the state as well as the dialog, because the fill corrects some values in place.
    struct Case {
        const char* name;
        std::function<void(AppState&)> stored;
        std::function<void(PrefsDialog&, AppState&)> check;
    };
    // Besides ordinary values, the cases cover numbers no control can show. Some are replaced in
    // the state, such as a fade-out of 0 or 1 second, which becomes 10; others, such as start
    // option 3, are only shown as a default.
    const Case cases[] = {
        { "daily 9:05 PM", [](AppState& s) { s.record.dailyWakeTime = at(21, 5); },
            [](PrefsDialog& d, AppState&) {
                // 21:05 is split into hour 9, minutes "05" and PM. The minutes are padded to two
                // digits, the hour is not.
                EXPECT_EQ(d.wakeUpPage()->Heures()->text(), QStringLiteral("9"));
                EXPECT_EQ(d.wakeUpPage()->MinutesTx()->text(), QStringLiteral("05"));
                EXPECT_TRUE(d.wakeUpPage()->PMindic()->isChecked());
            } },
        { "midnight is 12 AM", [](AppState& s) { s.record.dailyWakeTime = at(0, 30); },
            [](PrefsDialog& d, AppState&) {
                // On a twelve-hour dial hour 0 has to read 12, with AM selected.
                EXPECT_EQ(d.wakeUpPage()->Heures()->text(), QStringLiteral("12"));
                EXPECT_TRUE(d.wakeUpPage()->AMindic()->isChecked());
            } },
        { "weekly Tuesday 2:45 PM off",
            [](AppState& s) {
                // The record counts days from 1 for Sunday and the page from 0, so weeklyTimes[3]
                // appears in Whour(2).
                s.record.weeklyTimes[3] = at(14, 45);
                s.record.weekdayEnabled[3] = 0;
                s.record.weekdayEnabled[4] = 1;
            },
            [](PrefsDialog& d, AppState&) {
                EXPECT_EQ(d.wakeUpPage()->Whour(2)->text(), QStringLiteral("2"));
                EXPECT_EQ(d.wakeUpPage()->Wminute(2)->text(), QStringLiteral("45"));
                EXPECT_TRUE(d.wakeUpPage()->Wpm(2)->isChecked());
                // Despite its name, a checked Woff means that the alarm is on for that day. Two
                // neighbouring days with opposite flags would give away an index that is off by
                // one.
                EXPECT_FALSE(d.wakeUpPage()->Woff(2)->isChecked());
                EXPECT_TRUE(d.wakeUpPage()->Woff(3)->isChecked());
            } },
        { "ring mode 2 shows the nightly time and becomes 0", [](AppState& s) { s.settings.vRingMode = 2; },
            [](PrefsDialog& d, AppState& s) {
                // Only mode 1 means the weekly schedule. Other numbers fall back to the daily
                // time, and the state is set to 0 to match.
                EXPECT_EQ(d.wakeUpPage()->timeStack()->currentIndex(), 0);
                EXPECT_EQ(d.wakeUpPage()->ToggleLegend()->text(),
                    QStringLiteral("to enter your wake up time using a weekly schedule"));
                EXPECT_EQ(s.settings.vRingMode.toInt(), 0);
            } },
        { "ring mode -1 becomes 0", [](AppState& s) { s.settings.vRingMode = -1; },
            [](PrefsDialog& d, AppState& s) {
                EXPECT_EQ(d.wakeUpPage()->timeStack()->currentIndex(), 0);
                EXPECT_EQ(s.settings.vRingMode.toInt(), 0);
            } },
        { "weekly ring mode shows the grid", [](AppState& s) { s.settings.vRingMode = 1; },
            [](PrefsDialog& d, AppState&) {
                EXPECT_EQ(d.wakeUpPage()->timeStack()->currentIndex(), 1);
                EXPECT_EQ(d.wakeUpPage()->ToggleLegend()->text(),
                    QStringLiteral("to enter your wake up time using a single setting"));
            } },
        { "fade-out of 0 seconds shows as 10", [](AppState& s) { s.record.sleepFadeOutSeconds = 0; },
            [](PrefsDialog& d, AppState& s) {
                // The field and the state must agree after the correction, or the next commit
                // would store something other than what was shown.
                EXPECT_EQ(d.sleepMusicPage()->aFadeOver()->text(), QStringLiteral("10"));
                EXPECT_EQ(s.record.sleepFadeOutSeconds, 10);
            } },
        { "fade-out of 1 second shows as 10", [](AppState& s) { s.record.sleepFadeOutSeconds = 1; },
            [](PrefsDialog&, AppState& s) { EXPECT_EQ(s.record.sleepFadeOutSeconds, 10); } },
        { "fade-out of 2 seconds stays", [](AppState& s) { s.record.sleepFadeOutSeconds = 2; },
            [](PrefsDialog& d, AppState&) {
                // The limit lies between 1 and 2: a stored 1 is replaced by 10, while 2 is kept.
                EXPECT_EQ(d.sleepMusicPage()->aFadeOver()->text(), QStringLiteral("2"));
            } },
        { "time-out flag 5 of the wake-up slot becomes 0", [](AppState& s) { s.record.timeoutOn[1] = 5; },
            [](PrefsDialog& d, AppState& s) {
                // The flag is corrected in the state itself, so the panel and the record both say
                // off.
                EXPECT_EQ(s.record.timeoutOn[1], 0);
                EXPECT_FALSE(d.soundPanel()->timeOut()->isChecked());
            } },
        { "auto-snooze on with 5 seconds waits 20",
            [](AppState& s) {
                // 5 seconds is too short while auto-snooze is on and turns into 20. The next case
                // shows that the same 5 is left alone while it is off.
                s.record.autoSnoozeOn = 1;
                s.record.autoSnoozeSeconds = 5;
            },
            [](PrefsDialog& d, AppState& s) {
                EXPECT_EQ(d.generalPage()->ASdelay()->text(), QStringLiteral("20"));
                EXPECT_EQ(s.record.autoSnoozeSeconds, 20);
            } },
        { "auto-snooze off keeps its 5 seconds",
            [](AppState& s) {
                s.record.autoSnoozeOn = 0;
                s.record.autoSnoozeSeconds = 5;
            },
            [](PrefsDialog& d, AppState& s) {
                EXPECT_EQ(d.generalPage()->ASdelay()->text(), QStringLiteral("5"));
                EXPECT_EQ(s.record.autoSnoozeSeconds, 5);
            } },
        { "difficulty levels out of range show the first",
            [](AppState& s) {
                // One level above the range and one below it; both lists fall back to their first
                // entry.
                s.record.LevelEq = 7;
                s.record.LevelStr = -2;
            },
            [](PrefsDialog& d, AppState&) {
                EXPECT_EQ(d.wakeUpPage()->LevelEq()->currentIndex(), 0);
                EXPECT_EQ(d.wakeUpPage()->LevelStr()->currentIndex(), 0);
            } },
        { "difficulty level 2", [](AppState& s) { s.record.LevelStr = 2; },
            [](PrefsDialog& d, AppState&) { EXPECT_EQ(d.wakeUpPage()->LevelStr()->currentIndex(), 2); } },
        { "start option 3 shows the manual start", [](AppState& s) { s.settings.OnStartup = 3; },
            [](PrefsDialog& d, AppState&) { EXPECT_TRUE(d.generalPage()->ASStartup(0)->isChecked()); } },
        { "start option 2", [](AppState& s) { s.settings.OnStartup = 2; },
            [](PrefsDialog& d, AppState&) { EXPECT_TRUE(d.generalPage()->ASStartup(2)->isChecked()); } },
        { "close box flag of another number leaves the box as it was",
            [](AppState& s) { s.settings.Xferme = 2.0; },
            [](PrefsDialog& d, AppState&) { EXPECT_FALSE(d.generalPage()->ASxferme()->isChecked()); } },
        { "close box closes: true", [](AppState& s) { s.settings.Xferme = true; },
            [](PrefsDialog& d, AppState&) { EXPECT_TRUE(d.generalPage()->ASxferme()->isChecked()); } },
        { "external player path trimmed",
            [](AppState& s) {
                // A 2 counts as on here, just as a 1 does.
                s.record.externalPlayOn = 2;
                // The path is padded with blanks to 200 characters, the length to which the commit
                // also cuts a longer path. The field must show it without the padding.
                s.record.externalProgram = QStringLiteral("/usr/bin/vlc").leftJustified(200);
            },
            [](PrefsDialog& d, AppState&) {
                EXPECT_TRUE(d.generalPage()->ASmp()->isChecked());
                EXPECT_EQ(d.generalPage()->ASmpPath()->text(), QStringLiteral("/usr/bin/vlc"));
            } },
        { "enforcement",
            [](AppState& s) {
                s.record.ForceEq = 0;
                s.record.ForceStr = 1;
            },
            [](PrefsDialog& d, AppState&) {
                EXPECT_FALSE(d.wakeUpPage()->ForceEq()->isChecked());
                EXPECT_TRUE(d.wakeUpPage()->ForceStr()->isChecked());
            } },
        { "alarm off", [](AppState& s) { s.record.AlarmOn = 0; },
            [](PrefsDialog& d, AppState&) { EXPECT_FALSE(d.wakeUpPage()->ASAlarmePar()->isChecked()); } },
    };
    // The cases share one program folder and are kept apart by restoring the state, not by a new
    // SetUp.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppState& s = AppState::instance();
        c.stored(s);
        PrefsDialog* d = open();
        c.check(*d, s);
        // Esc and not OK: a commit would write the odd values to the very files the next step
        // reads back.
        QTest::keyClick(d, Qt::Key_Escape);
        LoaderVar(quietNewUser()); // back to the saved settings for the next case
    }
}

// Controls set as a user sets them, then OK: what reaches the state and the files.
TEST_F(PrefsDialogTest, CommitTakesTheControlsOver)
{
    // An edit in the open dialog and the result expected. The check runs twice, on the state after
    // the commit and on the state reloaded from the files.
    struct Case {
        const char* name;
        std::function<void(PrefsDialog&)> edit;
        std::function<void(AppState&)> check;
    };
    // Field texts are read leniently: "7x" counts as 7. Halves in the snooze delay go to the even
    // neighbour, so 2.5 gives 2 and 3.5 gives 4, and 0 is raised to 1.
    const Case cases[] = {
        { "daily time 9:30 PM",
            [](PrefsDialog& d) {
                // 9 and 30 with PM selected become 21:30. The hour itself is typed in twelve-hour
                // form, and the option alone decides the half of the day.
                type(d.wakeUpPage()->Heures(), QStringLiteral("9"));
                type(d.wakeUpPage()->MinutesTx(), QStringLiteral("30"));
                d.wakeUpPage()->PMindic()->click();
            },
            [](AppState& s) { EXPECT_EQ(timeOf(s.record.dailyWakeTime), QTime(21, 30)); } },
        { "12 AM is midnight",
            [](PrefsDialog& d) {
                // The one AM hour that is not stored as typed: 12 with AM becomes hour 0.
                type(d.wakeUpPage()->Heures(), QStringLiteral("12"));
                type(d.wakeUpPage()->MinutesTx(), QStringLiteral("00"));
                d.wakeUpPage()->AMindic()->click();
            },
            [](AppState& s) { EXPECT_EQ(timeOf(s.record.dailyWakeTime), QTime(0, 0)); } },
        { "hour typed as 7x and Enter",
            [](PrefsDialog& d) { type(d.wakeUpPage()->Heures(), QStringLiteral("7x")); },
            [](AppState& s) { EXPECT_EQ(timeOf(s.record.dailyWakeTime).hour(), 7); } },
        { "weekly Saturday 8:15 PM on, weekly mode",
            [](PrefsDialog& d) {
                // The link switches to the weekly grid, which is what the commit stores as ring
                // mode 1.
                d.wakeUpPage()->toggleLink()->click();
                // Day 6 on the page is Saturday, stored at index 7 of the record; 8:15 with PM
                // becomes 20:15.
                type(d.wakeUpPage()->Whour(6), QStringLiteral("8"));
                type(d.wakeUpPage()->Wminute(6), QStringLiteral("15"));
                d.wakeUpPage()->Wpm(6)->click();
                // Checking a day switches its alarm on. Unlike unchecking, it raises no question.
                d.wakeUpPage()->Woff(6)->setChecked(true);
            },
            [](AppState& s) {
                EXPECT_EQ(timeOf(s.record.weeklyTimes[7]), QTime(20, 15));
                EXPECT_EQ(s.record.weekdayEnabled[7], 1);
                EXPECT_EQ(s.settings.vRingMode.toInt(), 1);
            } },
        { "weekly minute 75 keeps that day's time",
            [](PrefsDialog& d) { type(d.wakeUpPage()->Wminute(1), QStringLiteral("75")); },
            [](AppState& s) { EXPECT_EQ(timeOf(s.record.weeklyTimes[2]), QTime(7, 0)); } },
        { "snooze 2.5 rounds to 2",
            [](PrefsDialog& d) { type(d.generalPage()->txSnoozeDelay(), QStringLiteral("2.5")); },
            [](AppState& s) { EXPECT_EQ(s.settings.SnoozeDelay, 2); } },
        { "snooze 3.5 rounds to 4",
            [](PrefsDialog& d) { type(d.generalPage()->txSnoozeDelay(), QStringLiteral("3.5")); },
            [](AppState& s) { EXPECT_EQ(s.settings.SnoozeDelay, 4); } },
        { "snooze 0 becomes 1",
            [](PrefsDialog& d) { type(d.generalPage()->txSnoozeDelay(), QStringLiteral("0")); },
            [](AppState& s) { EXPECT_EQ(s.settings.SnoozeDelay, 1); } },
        { "general check boxes",
            [](PrefsDialog& d) {
                d.generalPage()->AMakeVisible()->setChecked(false);
                d.generalPage()->aClickSound()->setChecked(false);
                d.generalPage()->ASxferme()->setChecked(true);
            },
            [](AppState& s) {
                EXPECT_EQ(s.record.AMakeVisible, 0);
                // These two settings are not plain numbers in the record, so they are read through
                // settingTrue(), which copes with the form they have after a reload.
                EXPECT_FALSE(settingTrue(s.settings.ClickSound));
                EXPECT_TRUE(settingTrue(s.settings.Xferme));
            } },
        { "sleep to music",
            [](PrefsDialog& d) {
                d.sleepMusicPage()->aPlaySleeps()->setChecked(true);
                type(d.sleepMusicPage()->aFadeOver(), QStringLiteral("25"));
                d.sleepMusicPage()->aStandByAfter()->setChecked(true);
            },
            [](AppState& s) {
                EXPECT_TRUE(settingTrue(s.settings.vPlaySleeps));
                // One check box feeds two stored values, this flag in the record and vPlaySleeps
                // in the settings. They have to stay in step.
                EXPECT_EQ(s.record.sleepPlayButtonStarts, 1);
                EXPECT_EQ(s.record.sleepFadeOutSeconds, 25);
                EXPECT_EQ(s.record.sleepStandbyAfter, 1);
            } },
        { "external player path of 250 characters is kept as 200",
            [](PrefsDialog& d) {
                d.generalPage()->ASmp()->setChecked(true);
                // Typed key by key instead of through type(). With the old text selected, the
                // first key replaces it.
                d.generalPage()->ASmpPath()->setFocus();
                d.generalPage()->ASmpPath()->selectAll();
                QTest::keyClicks(d.generalPage()->ASmpPath(), QString(250, QLatin1Char('p')));
            },
            [](AppState& s) {
                EXPECT_EQ(s.record.externalPlayOn, 1);
                // Of the 250 characters typed, the first 200 remain. They fill the stored width,
                // so trimming removes nothing here.
                EXPECT_EQ(s.record.externalProgram.trimmed(), QString(200, QLatin1Char('p')));
            } },
        { "alarm switched off", [](PrefsDialog& d) { d.wakeUpPage()->ASAlarmePar()->setChecked(false); },
            [](AppState& s) { EXPECT_EQ(s.record.AlarmOn, 0); } },
    };
    // host.answerYes is not set in this test. The last case switches the alarm off, which raises a
    // question, and so relies on the host answering yes by default.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrefsDialog* d = open();
        c.edit(*d);
        pressOK(d);
        AppState& s = AppState::instance();
        c.check(s);
        EXPECT_FALSE(s.PreferencesOpen);
        // The files hold the same: read them back.
        LoaderVar(quietNewUser());
        // The same check once more, now on values that can only have come from the files.
        c.check(s);
        // Next case from the new user's settings again.
        ASSERT_TRUE(CreateUser(quietNewUser()));
        // The same steps as in SetUp, so an edit stored by one case cannot make a later one pass
        // or fail.
        SaveChanges();
        LoaderVar(quietNewUser());
    }
}

TEST_F(PrefsDialogTest, CommitShowsTheNewWakeUpTimeAndArmsTheResume)
{
    PrefsDialog* d = open();
    type(d->wakeUpPage()->Heures(), QStringLiteral("6"));
    type(d->wakeUpPage()->MinutesTx(), QStringLiteral("45"));
    // The hour 6 says nothing about the half of the day, so AM is chosen explicitly before the
    // commit.
    d->wakeUpPage()->AMindic()->click();
    pressOK(d);
    AppState& s = AppState::instance();
    // These are the state's own display texts, not the dialog's fields: the hour stands without a
    // leading zero, and the PM sign is off.
    EXPECT_EQ(s.Heures, QStringLiteral("6"));
    EXPECT_EQ(s.Minutes, QStringLiteral("45"));
    EXPECT_FALSE(s.wakeUpPMSign);
    // Redraws and showing the main window may happen more than once, so only a minimum is asked
    // for. The timer and the re-arming must come exactly once.
    EXPECT_GE(host.redraws, 1);
    EXPECT_EQ(host.timerEnabled, 1);
    EXPECT_EQ(host.rearmed, 1);
    EXPECT_GE(host.mainWindowShown, 1);
}

TEST_F(PrefsDialogTest, DailyTimeOutOfRangeKeepsTheStoredTimeAndTheOtherEdits)
{
    // One case for each limit: an hour above 12, an hour below 1 and a minute above 59.
    const std::pair<const char*, const char*> cases[] = { { "13", "00" }, { "0", "00" }, { "7", "75" } };
    for (auto [h, m] : cases) {
        SCOPED_TRACE(h);
        // The list of messages belongs to the host and goes on growing, so it is emptied for the
        // count of each case.
        host.messages.clear();
        AppState& s = AppState::instance();
        // Copied before the commit, since s refers to the live record.
        const double stored = s.record.dailyWakeTime;
        PrefsDialog* d = open();
        // Set directly and without a leave(). The check on leaving would turn "0" into "7", and
        // the commit would never meet the bad text.
        d->wakeUpPage()->Heures()->setText(QString::fromLatin1(h));
        d->wakeUpPage()->MinutesTx()->setText(QString::fromLatin1(m));
        type(d->generalPage()->txSnoozeDelay(), QStringLiteral("12"));
        pressOK(d);
        ASSERT_EQ(host.messages.size(), 1);
        EXPECT_TRUE(host.messages[0].startsWith(QStringLiteral("Hours or minutes exceed normal values")));
        // Compared as times of day, so a change in the day part alone would not fail the test.
        EXPECT_EQ(timeOf(s.record.dailyWakeTime), timeOf(stored));
        EXPECT_EQ(s.settings.SnoozeDelay, 12) << "the other edits are not lost";
        EXPECT_FALSE(s.PreferencesOpen);
        EXPECT_EQ(prefs->dialog(), nullptr) << "the dialog still closes";
    }
}

TEST_F(PrefsDialogTest, FieldChecksOnLeaving)
{
    PrefsDialog* d = open();
    WakeUpPage* w = d->wakeUpPage();
    // The text typed, the text shown after leaving the field, whether PM ends up selected and
    // whether a message appears.
    struct Case {
        const char* typed;
        const char* shown;
        bool pm;
        bool message;
    };
    // 0, nothing and letters fall back to 7. Hours in 24-hour form are converted: 15 becomes 3
    // with PM, and 24 becomes 12 with PM. 30 is no hour at all, so it gives 12 with a message and
    // leaves AM selected.
    const Case hours[] = { { "0", "7", false, false }, { "", "7", false, false }, { "ab", "7", false, false },
        { "15", "3", true, false }, { "24", "12", true, false }, { "30", "12", false, true },
        { "4", "4", false, false } };
    for (const Case& c : hours) {
        SCOPED_TRACE(c.typed);
        host.messages.clear();
        // Cases such as 15 select PM, so AM is restored before each one; otherwise a later case
        // would inherit it.
        w->AMindic()->setChecked(true);
        type(w->Heures(), QString::fromLatin1(c.typed));
        // The correction belongs to leaving the field. Typing alone does not trigger it.
        leave(w->Heures(), w->MinutesTx());
        EXPECT_EQ(w->Heures()->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(w->PMindic()->isChecked(), c.pm);
        EXPECT_EQ(host.messages.size(), c.message ? 1 : 0);
        if (c.message) {
            // value(0) yields an empty string if no message came, so a missing one fails the
            // comparison without an access out of range.
            EXPECT_EQ(host.messages.value(0), QStringLiteral("The hour entered is not a valid hour"));
        }
    }
    // A weekly hour selects PM of its own column only.
    w->Wam(2)->setChecked(true);
    type(w->Whour(2), QStringLiteral("14"));
    leave(w->Whour(2), w->Wminute(2));
    EXPECT_EQ(w->Whour(2)->text(), QStringLiteral("2"));
    EXPECT_TRUE(w->Wpm(2)->isChecked());
    EXPECT_FALSE(w->Wpm(1)->isChecked());
    // One of the daily options is still selected. If the weekly options shared a group with them,
    // choosing Wpm(2) would have cleared both.
    EXPECT_TRUE(w->AMindic()->isChecked() || w->PMindic()->isChecked());

    // One digit is padded, while a negative number or a letter becomes "00". 75 is left standing
    // here and is refused only by the commit, which names it in its message.
    const std::pair<const char*, const char*> minutes[]
        = { { "7", "07" }, { "-3", "00" }, { "x", "00" }, { "75", "75" } };
    for (auto [typed, shown] : minutes) {
        type(w->MinutesTx(), QString::fromLatin1(typed));
        leave(w->MinutesTx(), w->Heures());
        EXPECT_EQ(w->MinutesTx()->text(), QString::fromLatin1(shown)) << typed;
    }

    GeneralPage* g = d->generalPage();
    type(g->txSnoozeDelay(), QStringLiteral("150"));
    leave(g->txSnoozeDelay(), g->ASYesNo());
    // A delay of 150 is too large. It goes back to 1 and is not cut to the largest value allowed.
    EXPECT_EQ(g->txSnoozeDelay()->text(), QStringLiteral("1"));

    SleepMusicPage* sm = d->sleepMusicPage();
    type(sm->aSleepTout(), QStringLiteral("121"));
    leave(sm->aSleepTout(), sm->aFadeOver());
    // 121 is one past a limit and is replaced by 2, not by 120.
    EXPECT_EQ(sm->aSleepTout()->text(), QStringLiteral("2"));
    // The corrected value reaches the record on leaving the field, before OK.
    EXPECT_EQ(AppState::instance().record.sleepMinutes, 2);
}

TEST_F(PrefsDialogTest, EditingATimeLetsTheAlarmFireAgain)
{
    PrefsDialog* d = open();
    // A nonzero guard stands for an alarm that has already fired.
    AppState::instance().RefireGuard = 3;
    // The edit is in the weekly grid although the daily time is the one in use: a change to a time
    // in either mode clears the guard, without waiting for OK.
    type(d->wakeUpPage()->Wminute(4), QStringLiteral("10"));
    EXPECT_EQ(AppState::instance().RefireGuard, 0);
}

TEST_F(PrefsDialogTest, AlarmSwitchAndActivateQuestion)
{
    // Unchecking asks; No checks it again, Yes leaves it off.
    PrefsDialog* d = open();
    host.answerYes = false;
    d->wakeUpPage()->ASAlarmePar()->click();
    EXPECT_EQ(host.questions.size(), 1);
    EXPECT_TRUE(d->wakeUpPage()->ASAlarmePar()->isChecked());
    host.answerYes = true;
    // The box was put back on by the No, so this click switches it off a second time and asks
    // again.
    d->wakeUpPage()->ASAlarmePar()->click();
    EXPECT_FALSE(d->wakeUpPage()->ASAlarmePar()->isChecked());
    // This third click switches the alarm on. The count stays at two, one question for each time
    // it was switched off.
    d->wakeUpPage()->ASAlarmePar()->click();
    EXPECT_EQ(host.questions.size(), 2) << "checking asks nothing";
    // The day must be on before the click, or the click would switch it on and raise no question.
    d->wakeUpPage()->Woff(3)->setChecked(true);
    host.answerYes = false;
    d->wakeUpPage()->Woff(3)->click();
    EXPECT_TRUE(d->wakeUpPage()->Woff(3)->isChecked());
    pressOK(d);

    // Whether a time field was entered before OK, the answer given, and the questions and alarm
    // flag expected.
    struct Case {
        bool focusedTime;
        bool answer;
        int questions;
        int alarmOn;
    };
    // With the alarm off, entering a time field makes OK ask: Yes switches the alarm on, No leaves
    // it off. If no time field was entered, nothing is asked and the prepared Yes has no effect.
    const Case cases[] = { { true, true, 1, 1 }, { true, false, 1, 0 }, { false, true, 0, 0 } };
    for (const Case& c : cases) {
        AppState& s = AppState::instance();
        // Set before open(), so that the dialog is filled with the alarm off.
        s.record.AlarmOn = 0;
        host.questions.clear();
        host.titles.clear();
        host.answerYes = c.answer;
        d = open();
        if (c.focusedTime)
            focusIn(d->wakeUpPage()->MinutesTx());
        // The question is answered within the click, so the commit has ended by the time this
        // returns.
        pressOK(d);
        EXPECT_EQ(host.questions.size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(host.titles.value(0), QStringLiteral("Activate Alarm?"));
        }
        EXPECT_EQ(s.record.AlarmOn, c.alarmOn);
        LoaderVar(quietNewUser());
        EXPECT_EQ(s.record.AlarmOn, c.alarmOn) << "saved";
    }
}

TEST_F(PrefsDialogTest, EnforcementWritesAtOnceAndTries)
{
    PrefsDialog* d = open();
    WakeUpPage* w = d->wakeUpPage();
    AppState& s = AppState::instance();
    w->ForceEq()->click();
    EXPECT_EQ(s.record.ForceEq, 1);
    // Checking one question type unchecks the other. They are still not radio buttons, because the
    // next click switches the last one off as well.
    w->ForceStr()->click();
    EXPECT_EQ(s.record.ForceStr, 1);
    EXPECT_EQ(s.record.ForceEq, 0);
    EXPECT_FALSE(w->ForceEq()->isChecked());
    w->ForceStr()->click();
    EXPECT_EQ(s.record.ForceStr, 0) << "both may be off";
    // The signal is emitted directly and the list's current entry stays as it was, so the page
    // must take the level from the argument.
    w->LevelEq()->activated(2);
    EXPECT_EQ(s.record.LevelEq, 2);
    w->TestEq()->click();
    w->TestStr()->click();
    // The host is told which question to try: true for the one started by TestEq, false for
    // TestStr, in the order of the clicks.
    EXPECT_EQ(host.trials, (QList<bool> { true, false }));
    EXPECT_TRUE(s.QuestionTrial);
    QTest::keyClick(d, Qt::Key_Escape);
    EXPECT_EQ(s.record.LevelEq, 2) << "Esc does not undo what is written at once";
}

TEST_F(PrefsDialogTest, RingModeLinkTogglesAndBack)
{
    PrefsDialog* d = open();
    WakeUpPage* w = d->wakeUpPage();
    // Fatal, because the rest of the test assumes a start in daily mode.
    ASSERT_FALSE(w->weeklyMode());
    w->toggleLink()->click();
    EXPECT_TRUE(w->weeklyMode());
    EXPECT_EQ(w->timeStack()->currentIndex(), 1);
    w->toggleLink()->click();
    EXPECT_FALSE(w->weeklyMode());
    EXPECT_EQ(w->timeStack()->currentIndex(), 0);
    // With the daily time shown, the legend offers the weekly schedule.
    EXPECT_EQ(
        w->ToggleLegend()->text(), QStringLiteral("to enter your wake up time using a weekly schedule"));
}

TEST_F(PrefsDialogTest, AHundredOpenAndCommitRoundsChangeNothing)
{
    AppState& s = AppState::instance();
    // Every value set here goes through a conversion in the dialog and back, where rounding or a
    // changed form could creep in.
    s.record.dailyWakeTime = at(5, 40);
    s.record.weeklyTimes[2] = at(18, 5);
    s.settings.vRingMode = 1;
    s.record.autoSnoozeOn = 1;
    s.record.autoSnoozeSeconds = 45;
    // Above 32767, so the value would turn negative if it passed through a signed 16-bit number on
    // the way.
    s.record.volume[1] = 40000;
    s.settings.OnStartup = 2;
    s.record.weekdayEnabled[5] = -1; // a true flag written by another hand
    s.record.AMakeVisible = -1;
    SaveChanges();
    // Read back first, so the rounds start from values in the form the files give them.
    LoaderVar(quietNewUser());

    PrefsDialog* d = open();
    // The files are compared with the result of one commit and not with the first save, since a
    // first commit may write an equal value in another form.
    pressOK(d);
    const QByteArray sv = folder.read(QStringLiteral("sv.ini"));
    const QByteArray news = folder.read(QStringLiteral("news.ini"));
    for (int i = 0; i < 100; ++i) {
        d = open();
        // Each of the five tabs is shown in twenty of the rounds, so the sound panel visits its
        // slots and commits happen from all of them.
        d->Onglet_Click(i % 5);
        pressOK(d);
    }
    // Byte for byte, so even a value that only changed its notation would be noticed.
    EXPECT_EQ(folder.read(QStringLiteral("sv.ini")), sv);
    EXPECT_EQ(folder.read(QStringLiteral("news.ini")), news);
    EXPECT_EQ(timeOf(s.record.dailyWakeTime), QTime(5, 40));
    EXPECT_EQ(timeOf(s.record.weeklyTimes[2]), QTime(18, 5));
    EXPECT_EQ(s.record.volume[1], 40000);
    EXPECT_EQ(s.record.autoSnoozeSeconds, 45);
    EXPECT_EQ(settingNumber(s.settings.OnStartup), 2);
    // Still -1 after 101 commits: a box that was not touched must not turn another true value into
    // 1.
    EXPECT_EQ(s.record.weekdayEnabled[5], -1);
    EXPECT_EQ(s.record.AMakeVisible, -1);
}

TEST_F(PrefsDialogTest, SoundPanelWritesItsSlotAtOnce)
{
    PrefsDialog* d = open();
    SoundPanel* p = d->soundPanel();
    AppState& s = AppState::instance();
    // Written into the state behind the open dialog. Selecting the tab again makes the panel take
    // its slot over anew, so the preview is expected at this volume.
    s.record.volume[1] = 30000;
    d->Onglet_Click(0);
    int presetRow = -1;
    // The first preset is wanted, so later ones are passed over once a row has been found.
    for (int i = 0; i < int(p->rows().size()); ++i)
        if (p->rows()[i].kind == SoundKind::Preset && presetRow < 0)
            presetRow = i;
    ASSERT_GE(presetRow, 0) << "the supplied presets are listed";
    // Making the row current is enough to store kind and file in slot 1 and to start the preview.
    p->presets()->setCurrentRow(presetRow);
    EXPECT_EQ(s.record.soundKind[1], SoundKind::Preset);
    EXPECT_EQ(s.record.presetFile[1], p->rows()[presetRow].file);
    ASSERT_EQ(host.previews.size(), 1);
    EXPECT_EQ(host.previews[0], p->rows()[presetRow].file);
    EXPECT_EQ(host.previewVolumes[0], 30000);
    // A preset has no file of its own to choose, so there is no button for it.
    EXPECT_FALSE(p->selectButton()->isVisible());

    // The single-file row: the chooser's answer becomes the slot's file.
    host.fileAnswer = folder.file(QStringLiteral("SND-Extreme - tada.mp3"));
    // Row 0 is the single-file kind. The button appears with it, and the file then comes from the
    // host's answer.
    p->presets()->setCurrentRow(0);
    EXPECT_TRUE(p->selectButton()->isVisible());
    p->selectButton()->click();
    EXPECT_EQ(s.record.soundKind[1], SoundKind::SingleFile);
    // Read through trimmedSetting(), because the stored text may carry padding that the chooser's
    // answer does not have.
    EXPECT_EQ(trimmedSetting(s.record.singleFile[1]), host.fileAnswer);
    EXPECT_EQ(p->selectedLabel()->text(), host.fileAnswer);
    // One entry per kind of sound file the player plays, each named as it reads.
    ASSERT_FALSE(host.filters.isEmpty());
    // Qt's file dialogs separate filters by two semicolons, so each kind becomes an entry of its
    // own. This is the filter of the latest chooser.
    EXPECT_EQ(host.filters.last(),
        QStringLiteral("Music files (*.mp3);;Ogg Vorbis files (*.ogg);;Opus files (*.opus);;FLAC files "
                       "(*.flac);;WAV files (*.wav);;Windows Media (WMA) files (*.wma);;Midi files (*.mid)"));
    // The host stands for a cancelled chooser by giving an empty answer.
    host.fileAnswer.clear();
    p->selectButton()->click();
    EXPECT_EQ(trimmedSetting(s.record.singleFile[1]), folder.file(QStringLiteral("SND-Extreme - tada.mp3")))
        << "a cancelled chooser changes nothing";

    // Options and the knob of the Sleep To Music tab write slot 4.
    d->Onglet_Click(4);
    p->fadeIn()->setChecked(true);
    p->timeOut()->setChecked(true);
    p->timeOutDelay()->setText(QStringLiteral("90"));
    p->autoUnmute()->setChecked(true);
    // The end of the knob's range must give exactly 65535, the largest 16-bit value, both in the
    // record and in what the host is told.
    p->volumeKnob()->setValue(p->volumeKnob()->maximum());
    EXPECT_EQ(s.record.fadeInOn[4], 1);
    EXPECT_EQ(s.record.timeoutOn[4], 1);
    EXPECT_EQ(s.record.timeoutDelay[4], 90);
    EXPECT_EQ(s.record.autoUnmuteOn[4], 1);
    EXPECT_EQ(s.record.volume[4], 65535);
    EXPECT_EQ(host.volumes.value(host.volumes.size() - 1), 65535);
    EXPECT_EQ(s.record.fadeInOn[1], 0) << "slot 1 untouched";
    // The delay is stored at each change of the text, here with letters that hold no number, which
    // gives 0.
    p->timeOutDelay()->setText(QStringLiteral("abc"));
    EXPECT_EQ(s.record.timeoutDelay[4], 0);

    // Closing the dialog stops the preview.
    host.previewPlaying = true;
    // Esc only hides the dialog, and yet the preview must end with it.
    QTest::keyClick(d, Qt::Key_Escape);
    EXPECT_FALSE(host.previewPlaying);
}

TEST_F(PrefsDialogTest, FeaturesPlugTheirPagesIn)
{
    // A page that does nothing but count, to show when the dialog calls a page it did not make
    // itself.
    class CountingPage final : public SettingsPage {
    public:
        explicit CountingPage(int* loads, int* saves)
            : m_loads(loads)
            , m_saves(saves)
        {
        }
        void Load(AppState&) override { ++*m_loads; }

    private:
        // Private here, yet still reached through the virtual call in the base class.
        void Save(AppState&) override { ++*m_saves; }
        // The counters live in the test and not in the page, because the commit deletes the page
        // before the number of saves is read.
        int* m_loads;
        int* m_saves;
    };
    int loads = 0, saves = 0;
    // The hook returns a page for the reminders only. For the other places null is a valid answer,
    // and the dialog has to open all the same.
    host.placePages = [&](PrefsPages::Place place, PrefsHost&) -> SettingsPage* {
        return place == PrefsPages::Reminders ? new CountingPage(&loads, &saves) : nullptr;
    };
    PrefsDialog* d = open();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(dynamic_cast<CountingPage*>(d->page(PrefsDialog::RemindersTab)) != nullptr, true);
    pressOK(d);
    // OK saves the page once. The page itself is gone by now, and only the counter is left to ask.
    EXPECT_EQ(saves, 1);
    // Without a hook the reminders tab falls back to a page of the dialog's own, known here by its
    // heading.
    host.placePages = nullptr;
    d = open();
    auto* heading = d->page(PrefsDialog::RemindersTab)->findChild<QLabel*>();
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(), QStringLiteral("Additional Alarms and Reminders"));
}

TEST_F(PrefsDialogTest, EveryControlHasAnAccessibleName)
{
    // Needed for tab 5, which the loop below visits as the last of six.
    AppState::instance().TestMode = true;
    PrefsDialog* d = open();
    for (int tab = 0; tab < 6; ++tab) {
        d->Onglet_Click(tab);
        const auto widgets = d->findChildren<QWidget*>();
        for (QWidget* w : widgets) {
            // Only what the keyboard can reach on the tab just shown is checked. The controls of
            // the other tabs get their turn when their tab is selected.
            if (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(d))
                continue;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            // Fatal, since the name is read through this pointer next.
            ASSERT_NE(a, nullptr);
            EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty())
                << w->metaObject()->className() << " " << w->objectName().toStdString() << " on tab " << tab;
        }
    }
}

} // namespace

TEST_F(PrefsDialogTest, NoCaptionIsCutOff)
{
    AppState::instance().TestMode = true;
    PrefsDialog* d = open();
    for (int tab : { 0, 1, 2, 3, 4, 5, 0 }) {
        d->Onglet_Click(tab);
        if (tab == 0 && d->wakeUpPage()->weeklyMode() == false && tab == d->CurOng())
            d->wakeUpPage()->toggleLink()->click(); // the second time round: the weekly grid
        // Moves and size changes posted by the switch of tabs have to be carried out before
        // anything is measured.
        QCoreApplication::processEvents();
        for (QWidget* w : d->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(d))
                continue;
            const auto* label = qobject_cast<QLabel*>(w);
            // Buttons of all kinds count as captioned, labels only if they hold text.
            const bool captioned = qobject_cast<QAbstractButton*>(w) || (label && !label->text().isEmpty());
            if (!captioned)
                continue;
            if (label && label->wordWrap()) {
                // A label that wraps can be narrower than its text, so what matters is whether it
                // is tall enough for the lines it needs at its present width.
                EXPECT_GE(w->height(), w->heightForWidth(w->width())) << label->text().toStdString();
                continue;
            }
            // Without wrapping, a width below the size hint means that the caption does not fit.
            EXPECT_GE(w->width(), w->sizeHint().width())
                << w->metaObject()->className() << " \"" << w->accessibleName().toStdString() << "\" on tab "
                << tab;
        }
        // Tabs are drawn by the tab bar and are not widgets, so the loop above does not meet them.
        // Each must be at least 4 pixels wider than its text.
        for (int i = 0; i < d->tabBar()->count(); ++i)
            EXPECT_GE(d->tabBar()->tabRect(i).width(),
                d->tabBar()->fontMetrics().horizontalAdvance(d->tabBar()->tabText(i)) + 4)
                << d->tabBar()->tabText(i).toStdString();
        // Nor cut by a box it lies in, or by the edge of the dialog.
        for (const QString& cut : WindowFit::textsCutOff(d))
            ADD_FAILURE() << "tab " << tab << ": " << cut.toStdString();
    }
}

namespace {

TEST_F(PrefsDialogTest, ClickingTheSelectedPresetPlaysItAgain)
{
    PrefsDialog* d = open();
    SoundPanel* p = d->soundPanel();
    int row = -1;
    // The loop ends at the first preset, because row is no longer negative then.
    for (int i = 0; i < int(p->rows().size()) && row < 0; ++i)
        if (p->rows()[i].kind == SoundKind::Preset)
            row = i;
    ASSERT_GE(row, 0);
    // The rectangle is in viewport coordinates, which is why the clicks go to the viewport and not
    // to the list.
    const QRect r = p->presets()->visualItemRect(p->presets()->item(row));
    // A click on a new row both changes the selection and counts as a click. The two together must
    // give a single preview.
    QTest::mouseClick(p->presets()->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(host.previews.size(), 1) << "one click, one preview";
    // Nothing changes in the selection this time, so a preview driven by selection changes alone
    // would stay silent.
    QTest::mouseClick(p->presets()->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(host.previews.size(), 2) << "the same row clicked again";
    // The row the fill selects plays on the first click as well.
    pressOK(d);
    // The new dialog selects the stored preset while it fills. The total then goes from 2 to 3, so
    // the fill itself started no preview. The old rectangle still fits, as the list is the same.
    d = open();
    QTest::mouseClick(d->soundPanel()->presets()->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(host.previews.size(), 3);
}

// A preview takes over the player and marks the sound as stopped: over a ringing or snoozed
// alarm it is refused with a word on the panel, and the alarm is left as it is.
TEST_F(PrefsDialogTest, APresetClickedWhileAnAlarmRingsOrIsSnoozedIsNotPreviewed)
{
    struct Case {
        int alarmState;
        bool previewed;
    };
    // The state without an alarm comes last, which also shows that the note disappears again and
    // previews resume.
    const Case cases[] = { { 1, false }, { 2, false }, { 0, true } };
    AppState& s = AppState::instance();
    PrefsDialog* d = open();
    SoundPanel* p = d->soundPanel();
    std::vector<int> presetRows;
    for (int i = 0; i < int(p->rows().size()); ++i)
        if (p->rows()[i].kind == SoundKind::Preset)
            presetRows.push_back(i);
    // Each case clicks a preset of its own, so the click always makes a new choice; the list must
    // hold at least three.
    ASSERT_GE(presetRows.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.alarmState);
        s.AlarmState = c.alarmState;
        // Cleared beforehand, because a preview would set it and the check below looks for exactly
        // that.
        s.AlarmStopped = false;
        host.previews.clear();
        const int row = presetRows[i];
        const QRect r = p->presets()->visualItemRect(p->presets()->item(row));
        QTest::mouseClick(p->presets()->viewport(), Qt::LeftButton, {}, r.center());
        EXPECT_EQ(host.previews.size(), c.previewed ? 1 : 0);
        EXPECT_EQ(s.AlarmState, c.alarmState) << "the alarm goes on as it was";
        EXPECT_FALSE(s.AlarmStopped);
        // The label may not exist before it is first needed, so a null pointer counts as not
        // shown.
        const QLabel* note = p->findChild<QLabel*>(QStringLiteral("PreviewNote"));
        EXPECT_EQ(note && note->isVisible(), !c.previewed) << "the word on the panel";
        // The preset is chosen all the same.
        EXPECT_EQ(s.record.soundKind[1], SoundKind::Preset);
        EXPECT_EQ(s.record.presetFile[1], p->rows()[row].file);
    }
    // The state is shared by the whole program, so a later test must not find an alarm still going
    // on.
    s.AlarmState = 0;
}
}

namespace {

TEST_F(PrefsDialogTest, StartAtLoginFollowsTheOptionsButNotTheFill)
{
    // Login entries are looked for as files in the autostart folder. For a folder that does not
    // exist entryList() is simply empty.
    const QDir autostart(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart"));
    AppState::instance().settings.OnStartup = 0;
    PrefsDialog* d = open();
    EXPECT_TRUE(autostart.entryList(QDir::Files).isEmpty());
    d->generalPage()->ASStartup(1)->click();
    // The entry is written by the click itself, before OK.
    EXPECT_EQ(autostart.entryList(QDir::Files).size(), 1);
    EXPECT_EQ(settingNumber(AppState::instance().settings.OnStartup), 1);
    // Going from option 1 to 2 must replace the entry and not add a second one.
    d->generalPage()->ASStartup(2)->click();
    EXPECT_EQ(autostart.entryList(QDir::Files).size(), 1);
    pressOK(d);
    EXPECT_EQ(settingNumber(AppState::instance().settings.OnStartup), 2) << "the commit keeps the choice";

    // Filling a dialog with a stored choice writes nothing.
    ASSERT_TRUE(QDir(autostart.path()).removeRecursively());
    // The folder was removed just before, so if it exists after this fill, the fill has written to
    // it. The missing entry comes back only with a commit or a click.
    d = open();
    EXPECT_TRUE(d->generalPage()->ASStartup(2)->isChecked());
    EXPECT_FALSE(autostart.exists());
    d->generalPage()->ASStartup(0)->click();
    EXPECT_EQ(settingNumber(AppState::instance().settings.OnStartup), 0);
}

TEST_F(PrefsDialogTest, TabOrderFollowsTheWakeUpPage)
{
    PrefsDialog* d = open();
    WakeUpPage* w = d->wakeUpPage();
    // What Tab reaches from a widget: the next one in the chain that takes the focus and shows.
    auto next = [d](QWidget* at) {
        // At least one step is taken, then widgets are passed over that refuse the focus or are
        // hidden, such as those on the covered side of the time stack.
        do
            at = at->nextInFocusChain();
        while (at->focusPolicy() == Qt::NoFocus || !at->isVisibleTo(d));
        return at;
    };
    // Compares neighbours along the chain, each time going on from the widget really reached.
    auto walk = [&](const QList<QWidget*>& expected) {
        QWidget* at = expected.first();
        for (int i = 1; i < expected.size(); ++i) {
            at = next(at);
            EXPECT_EQ(at, expected[i]) << i << " " << at->accessibleName().toStdString();
        }
    };
    // In daily mode the weekly grid is hidden, so PMindic must lead straight on to the enforcement
    // controls.
    walk({ w->ASAlarmePar(), w->toggleLink(), w->Heures(), w->MinutesTx(), w->AMindic(), w->PMindic(),
        w->ForceEq(), w->LevelEq(), w->TestEq(), w->ForceStr(), w->LevelStr(), w->TestStr() });
    w->toggleLink()->click();
    // Now the grid shows and the daily fields are passed over. Within a day the order is hour,
    // minute, AM, PM, on; then comes the next day's hour.
    walk({ w->toggleLink(), w->Whour(0), w->Wminute(0), w->Wam(0), w->Wpm(0), w->Woff(0), w->Whour(1) });
    // After the last day, Saturday, the order joins the same ForceEq as in daily mode.
    walk({ w->Whour(6), w->Wminute(6), w->Wam(6), w->Wpm(6), w->Woff(6), w->ForceEq() });
}

}

namespace {

TEST_F(PrefsDialogTest, HiddenPlayerChooserCommitsEverySettingAtOnce)
{
    PrefsDialog* d = open();
    // An unrelated edit on the same page, there to show that the chooser saves more than its own
    // answer.
    type(d->generalPage()->txSnoozeDelay(), QStringLiteral("8"));
    // The trailing blank is deliberate: the stored value may keep it, so the check below trims.
    host.fileAnswer = QStringLiteral("/usr/bin/vlc ");
    // The shortcut is only handled in an active window, and activation takes effect with a delay.
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    QTest::keyClick(d, Qt::Key_W, Qt::AltModifier);
    ASSERT_EQ(host.filters.size(), 1);
    EXPECT_EQ(host.filters[0], QStringLiteral("EXE files (*)"));
    EXPECT_TRUE(host.executableChoosers[0]) << "programs are offered, not .exe files";
    EXPECT_TRUE(d->isVisible()) << "the dialog stays open";
    // Reloading without OK shows that both values had already been written to the files.
    LoaderVar(quietNewUser());
    EXPECT_EQ(AppState::instance().settings.MP3player.toString().trimmed(), QStringLiteral("/usr/bin/vlc"));
    EXPECT_EQ(AppState::instance().settings.SnoozeDelay, 8) << "saved with the rest";
}

}

namespace {

TEST_F(PrefsDialogTest, KindsListOffersWhatTheSoundSidePlays)
{
    // Lists the kinds other than presets in the order of their rows, so both the choice and its
    // order are compared.
    auto kinds = [](SoundPanel* p) {
        QStringList k;
        for (const SoundPanel::Row& r : p->rows())
            if (r.kind != SoundKind::Preset)
                k << r.kind;
        return k;
    };
    PrefsDialog* d = open();
    EXPECT_EQ(kinds(d->soundPanel()), (QStringList { SoundKind::SingleFile, SoundKind::Radio }))
        << "no folder playlist or CD source yet";
    pressOK(d);

    // Once the folder playlist is there, its row is offered and chooses a folder.
    host.folderPlaylists = true;
    // The flag was set before this call, because the rows are those of the dialog opened now; the
    // earlier one is gone.
    d = open();
    SoundPanel* p = d->soundPanel();
    EXPECT_EQ(kinds(p), (QStringList { SoundKind::SingleFile, SoundKind::FolderPlaylist, SoundKind::Radio }));
    host.folderAnswer = folder.path();
    // The folder playlist has come in between the single file in row 0 and the radio, which moves
    // to row 2.
    p->presets()->setCurrentRow(1);
    EXPECT_EQ(p->selectButton()->text(), QStringLiteral("Select Folder"));
    p->selectButton()->click();
    // The same button opens a chooser for folders here instead of one for files, and it does so
    // once.
    EXPECT_EQ(host.folderChoosers, 1);
    EXPECT_EQ(AppState::instance().record.soundKind[1], SoundKind::FolderPlaylist);
    EXPECT_EQ(trimmedSetting(AppState::instance().record.playlistFolder[1]), folder.path());
}

}
