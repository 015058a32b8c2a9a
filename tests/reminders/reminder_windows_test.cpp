/*
 * Drives the two reminder windows with simulated typing, clicks and keys, then compares what they
 * show with what reached the reminder file and the shared state. The entry window turns a sentence
 * into fields and, on OK, into a stored line; the display window takes due lines through FireThis
 * and lets them be finished or put off. Both report to a RecordingHost instead of the running
 * program. The display tests first fill AlSetRem, save and load, because the lines they fire are
 * taken from AlSetSort. Expected dates and minute counts rest on the fixture's clock, which stands
 * at 3:47 PM on 12 March 2025.
 */
#include "reminder_fixture.h"

#include "core/tagged_line.h"
#include "reminders/reminder_display_window.h"
#include "reminders/reminder_entry.h"
#include "reminders/reminder_host.h"
#include "reminders/set_reminder_window.h"
#include "support/ways_to_toggle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

namespace {

// Plays no sound and refreshes nothing; it keeps what the windows asked for. The slots are stored
// in order of arrival, so a test can check the sequence of rings and not just their number.
class RecordingHost final : public ReminderHost {
public:
    void StarterAlarme(int slot) override { rung.append(slot); }
    void stopReminderSound() override { ++stops; }
    void remindersChanged() override { ++changes; }

    QList<int> rung;
    int stops = 0;
    int changes = 0;
};

// Finds a control by accessible name, the way a screen reader user meets it, so a renamed control
// fails the test. The type is part of the search, and the first match counts. A failed search is
// recorded but does not stop the test, and callers use the result directly, so the name must exist
// in the window.
template <typename W> W* byName(QWidget& root, const QString& name)
{
    for (W* w : root.findChildren<W*>()) {
        if (w->accessibleName() == name)
            return w;
    }
    ADD_FAILURE() << "no control named " << name.toStdString();
    return nullptr;
}

void typeInto(QWidget* w, const QString& text)
{
    // Selecting first makes the typed text replace what a line edit holds. Other widgets get the
    // keys at their cursor. An empty text sends no keys and so does not clear the box.
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->selectAll();
    QTest::keyClicks(w, text);
}

void showActive(QWidget& w)
{
    w.show();
    w.activateWindow();
    // Key and focus checks need an active window, hence the wait. The ASSERT leaves just this
    // helper; the calling test carries on after a failure.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// Every test gets a new fixture object, so the counts in host start from zero. The windows are
// locals of the test body and are gone before the host they refer to.
class ReminderWindows : public ReminderProgram {
protected:
    RecordingHost host;
};

TEST_F(ReminderWindows, ATypedSentenceIsToldBackAndOkStoresIt)
{
    SetReminderWindow w(host);
    showActive(w);
    EXPECT_TRUE(w.vocabularyProblem().isEmpty());
    // Before anything is typed, the window shows its placeholder and the fields hold the current
    // time, 3:47 PM.
    EXPECT_EQ(byName<QLabel>(w, u("I understand:"))->text(), u("nothing so far..."));
    EXPECT_EQ(byName<QLineEdit>(w, u("Time (hours):"))->text(), u("3"));
    EXPECT_EQ(byName<QLineEdit>(w, u("Minutes"))->text(), u("47"));
    EXPECT_TRUE(byName<QRadioButton>(w, u("PM"))->isChecked());

    const QString typed = u("Remind me on April 28 at 9pm for Mark's brithday party");
    // The keys arrive one at a time, so the fields pass through readings of half a sentence; what
    // counts is that nothing of those remains at the end.
    QTest::keyClicks(byName<QLineEdit>(w, u("Type reminder in natural language here:")), typed);
    EXPECT_EQ(byName<QLabel>(w, u("I understand:"))->text(),
        u("Alert me with the regular alarm on the 28th of April at 9pm "));
    EXPECT_EQ(byName<QLineEdit>(w, u("Year:"))->text(), u("2025"));
    EXPECT_EQ(byName<QComboBox>(w, u("Month:"))->currentText(), u("April"));
    EXPECT_EQ(byName<QComboBox>(w, u("Day:"))->currentText(), u("28"));
    EXPECT_EQ(byName<QLineEdit>(w, u("Time (hours):"))->text(), u("9"));
    EXPECT_EQ(byName<QLineEdit>(w, u("Minutes"))->text(), u("00"));
    EXPECT_TRUE(byName<QRadioButton>(w, u("PM"))->isChecked());
    EXPECT_TRUE(byName<QRadioButton>(w, u("Fixed date"))->isChecked());
    EXPECT_EQ(byName<QPlainTextEdit>(w, u("Message:"))->toPlainText(), u(" ") + typed + u(" "));

    QTest::mouseClick(byName<QAbstractButton>(w, u("OK")), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(host.changes, 1);
    ASSERT_EQ(fileLines().size(), 1);
    const QString line = fileLines().first();
    // The stored date has the month as a number, adds seconds and leaves the hour unpadded. The
    // message loses the outer spaces it had in the box.
    EXPECT_EQ(Contenu(u("D"), line), u("2025-04-28 9:00:00 PM"));
    EXPECT_EQ(ReminderLine::field(u("L"), line), typed);
    EXPECT_EQ(state().AlSetSort.size(), 1);
}

TEST_F(ReminderWindows, OkRefusesAReminderThatCouldNeverRingAndKeepsTheWindow)
{
    SetReminderWindow w(host);
    showActive(w);
    QTest::keyClicks(byName<QLineEdit>(w, u("Type reminder in natural language here:")),
        u("Renew passport on June 31 at 10am"));
    QTest::mouseClick(byName<QAbstractButton>(w, u("OK")), Qt::LeftButton);
    EXPECT_TRUE(w.isVisible());
    QLabel* notice = byName<QLabel>(w, u("Notice"));
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), kBadValuesMessage);
    // A refusal must come before any writing: the reminder file has not even been created.
    EXPECT_FALSE(folder.exists(u("reminders.txt")));

    // A letter in the hour brings a different notice from a date that does not exist, although the
    // day is still 31 here.
    typeInto(byName<QLineEdit>(w, u("Time (hours):")), u("9a"));
    QTest::mouseClick(byName<QAbstractButton>(w, u("OK")), Qt::LeftButton);
    EXPECT_EQ(notice->text(), kIllegalCharactersMessage);

    // Mended by hand, and the fields were not reset meanwhile.
    typeInto(byName<QLineEdit>(w, u("Time (hours):")), u("10"));
    byName<QComboBox>(w, u("Day:"))->setEditText(u("30"));
    // Hiding and showing the window again must not refill the fields, or the corrected day 30
    // would be lost before OK.
    w.hide();
    w.show();
    EXPECT_EQ(byName<QComboBox>(w, u("Day:"))->currentText(), u("30"));
    QTest::mouseClick(byName<QAbstractButton>(w, u("OK")), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    ASSERT_EQ(fileLines().size(), 1);
    EXPECT_EQ(Contenu(u("D"), fileLines().first()), u("2025-06-30 10:00:00 AM"));
}

TEST_F(ReminderWindows, ASentenceWithoutATimeSaysSoAndOkAsksForTheTime)
{
    SetReminderWindow w(host);
    showActive(w);
    // Typed as a person types: the time of "at 9:5pm" comes and goes with the text.
    QLineEdit* sentence = byName<QLineEdit>(w, u("Type reminder in natural language here:"));
    // A one-digit minute is padded as soon as it is read, so the box shows "05" while the
    // told-back sentence keeps "9:5pm" as typed.
    QTest::keyClicks(sentence, u("Call mom at 9:5pm"));
    EXPECT_EQ(byName<QLabel>(w, u("I understand:"))->text(), u("Alert me with the regular alarm at 9:5pm "));
    EXPECT_EQ(byName<QLineEdit>(w, u("Minutes"))->text(), u("05"));
    // Replacing the text takes the time away again. Both boxes must become empty; a leftover 9:05
    // would be stored although the sentence no longer says it.
    typeInto(sentence, u("Call mom"));
    QLabel* understood = byName<QLabel>(w, u("I understand:"));
    EXPECT_EQ(understood->text(), u("Alert me with the regular alarm (no time understood) "));
    // The description repeats the visible text, so assistive tools can get at the same reading.
    EXPECT_EQ(understood->accessibleDescription(), understood->text());
    QLineEdit* hour = byName<QLineEdit>(w, u("Time (hours):"));
    QLineEdit* minutes = byName<QLineEdit>(w, u("Minutes"));
    EXPECT_EQ(hour->text(), QString());
    EXPECT_EQ(minutes->text(), QString());

    // OK stores nothing: it asks, in the window, and waits in the hour box.
    QTest::mouseClick(byName<QAbstractButton>(w, u("OK")), Qt::LeftButton);
    EXPECT_TRUE(w.isVisible());
    QLabel* notice = byName<QLabel>(w, u("Notice"));
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), kNoTimeMessage);
    // The focus goes to the first box that is still empty: the hour here, and the minutes once an
    // hour has been typed.
    EXPECT_EQ(QApplication::focusWidget(), hour);
    EXPECT_FALSE(folder.exists(u("reminders.txt")));
    EXPECT_TRUE(state().AlSetRem.isEmpty());
    EXPECT_EQ(host.changes, 0);

    // An hour alone: the cursor moves on to the minutes.
    QTest::keyClicks(hour, u("7"));
    QTest::mouseClick(byName<QAbstractButton>(w, u("OK")), Qt::LeftButton);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), minutes);
    EXPECT_FALSE(folder.exists(u("reminders.txt")));

    // The time typed: stored for today at that time, due in the evening, not overdue.
    QTest::keyClicks(minutes, u("30"));
    // PM has to be chosen by hand, because a sentence without a time leaves AM set and 7:30 AM
    // would already have passed.
    QTest::mouseClick(byName<QRadioButton>(w, u("PM")), Qt::LeftButton);
    QTest::mouseClick(byName<QAbstractButton>(w, u("OK")), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    ASSERT_EQ(fileLines().size(), 1);
    EXPECT_EQ(Contenu(u("D"), fileLines().first()), u("2025-03-12 7:30:00 PM"));
    // From 15:47 to 19:30 is 3 hours 43 minutes, 223.
    EXPECT_EQ(EstimerRem(fileLines().first(), clock.now()), 223);
    EXPECT_EQ(host.changes, 1);
}

TEST_F(ReminderWindows, ChoosingReoccurringPicksTheFirstRepeatAndItsFields)
{
    // All rounds write to the same file, so the expected number of lines grows by one with each
    // way of toggling, and the newest line is the last.
    int stored = 0;
    for (const WayToToggle& way : kWaysToToggle) {
        SCOPED_TRACE(way.name);
        SetReminderWindow w(host);
        showActive(w);
        way.toggle(byName<QRadioButton>(w, u("Reoccurring:")));
        EXPECT_EQ(byName<QComboBox>(w, u("Repeat"))->currentText(), u("everyday"));
        EXPECT_EQ(byName<QLineEdit>(w, u("Year:"))->text(), u("-"));
        QTest::mouseClick(byName<QAbstractButton>(w, u("OK")), Qt::LeftButton);
        ASSERT_EQ(fileLines().size(), ++stored);
        // The boxes show "-", yet the stored line carries a real date and time, the current
        // moment. The repeat and its kind code follow at the end of the line.
        EXPECT_TRUE(fileLines().last().contains(u("#D 2025-03-12 3:47:00 PM")));
        EXPECT_TRUE(fileLines().last().endsWith(u("#O 1 #Y 2025 #X everyday #F x")));
    }
}

// A repeating sentence shows its own repeat and date: showing it is no choice of "Reoccurring:",
// and a date that does not exist stays refused.
TEST_F(ReminderWindows, ATypedYearlySentenceKeepsItsDateAndOkRefusesOneThatDoesNotExist)
{
    SetReminderWindow w(host);
    showActive(w);
    // Pasted whole, as a screen reader or the clipboard puts it.
    byName<QLineEdit>(w, u("Type reminder in natural language here:"))
        ->setText(u("Each year on June 31 at 10:30pm remind me with the extreme alarm to call grandmother"));
    // The button is checked here by the sentence, not by the user. If that ran the same steps as a
    // user's choice, "everyday" and its dashes would replace the yearly repeat and the 31st, and
    // the date that does not exist would no longer be refused.
    EXPECT_TRUE(byName<QRadioButton>(w, u("Reoccurring:"))->isChecked());
    EXPECT_EQ(byName<QComboBox>(w, u("Day:"))->currentText(), u("31"));
    QTest::mouseClick(byName<QAbstractButton>(w, u("OK")), Qt::LeftButton);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(byName<QLabel>(w, u("Notice"))->isVisible());
    EXPECT_TRUE(fileLines().isEmpty());
}

TEST_F(ReminderWindows, EveryControlHasAnAccessibleName)
{
    SetReminderWindow set(host);
    ReminderDisplayWindow display(host);
    for (QWidget* window : { static_cast<QWidget*>(&set), static_cast<QWidget*>(&display) }) {
        for (QWidget* c : window->findChildren<QWidget*>()) {
            // Four kinds of control must have a name. Those sitting inside a line edit or combo
            // box are passed over, such as the edit field within an editable combo box, because
            // the outer control carries the name.
            const bool control = qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c)
                || qobject_cast<QAbstractButton*>(c) || qobject_cast<QPlainTextEdit*>(c);
            if (control && !qobject_cast<QLineEdit*>(c->parentWidget())
                && !qobject_cast<QComboBox*>(c->parentWidget())) {
                EXPECT_FALSE(c->accessibleName().isEmpty()) << c->metaObject()->className();
            }
        }
    }
}

TEST_F(ReminderWindows, WithoutItsVocabularyTheWindowSaysSoAndTheFieldsStillWork)
{
    // The file has to go before the window is built, since the problem is already expected once
    // the window is shown.
    QFile::remove(folder.file(u("datalang.txt")));
    SetReminderWindow w(host);
    showActive(w);
    EXPECT_TRUE(w.vocabularyProblem().contains(u("datalang.txt")));
    EXPECT_TRUE(byName<QLabel>(w, u("Notice"))->isVisible());
    // The built-in lists fill both boxes completely, so the fields offer twelve months and twelve
    // repeats without the file.
    EXPECT_EQ(byName<QComboBox>(w, u("Month:"))->count(), 12);
    EXPECT_EQ(byName<QComboBox>(w, u("Repeat"))->count(), 12);
    // Index 4 counts from zero and is May. The day is stored as typed, which is why the expected
    // date reads "2025-05-3" with a padded month and a plain 3.
    byName<QComboBox>(w, u("Month:"))->setCurrentIndex(4);
    byName<QComboBox>(w, u("Day:"))->setEditText(u("3"));
    typeInto(byName<QLineEdit>(w, u("Time (hours):")), u("7"));
    typeInto(byName<QLineEdit>(w, u("Minutes")), u("15"));
    QTest::mouseClick(byName<QRadioButton>(w, u("AM")), Qt::LeftButton);
    QTest::mouseClick(byName<QAbstractButton>(w, u("OK")), Qt::LeftButton);
    ASSERT_EQ(fileLines().size(), 1);
    EXPECT_EQ(Contenu(u("D"), fileLines().first()), u("2025-05-3 7:15:00 AM"));
}

TEST_F(ReminderWindows, TheDisplayShowsRingsAndAnswersItsKeys)
{
    state().AlSetRem = { reminder(u("2025-03-12 3:47:00 PM"), u("pills"), u("everyday"), u("x")),
        reminder(u("2025-03-12 3:47:00 PM"), u("kids")).replace(u("#T regular"), u("#T extreme")) };
    // Saving and loading again builds the sorted list from the file. It is copied afterwards,
    // because finishing or putting off a reminder changes the reminders while the test still needs
    // both lines.
    SaveChanges();
    LoaderReminders();
    const QStringList due = state().AlSetSort;
    ASSERT_EQ(due.size(), 2);
    ReminderDisplayWindow w(host);
    w.FireThis(due.at(1));
    w.FireThis(due.at(0));
    showActive(w);
    EXPECT_TRUE(state().ReminderWindowOpen);
    EXPECT_EQ(w.windowTitle(), u("Reminder Display"));
    EXPECT_EQ(w.pos(), QPoint(0, 0));
    // The one queued last shows first.
    ASSERT_EQ(byName<QPlainTextEdit>(w, u("Reminder"))->toPlainText(), u("\nkids"));
    EXPECT_EQ(byName<QLabel>(w, u("Reminder Priority:"))->text(), u("EXTREME"));
    EXPECT_EQ(
        byName<QLabel>(w, u("Reminder Priority:"))->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(byName<QLabel>(w, u("Reminder Frequency:"))->text(), u("Fixed Date"));
    EXPECT_EQ(byName<QPlainTextEdit>(w, u("Reminder"))->palette().color(QPalette::Base), QColor(0, 255, 0));
    // The regular reminder rang first with slot 2, then the extreme one with slot 3. When Enter
    // removes the extreme one, the regular one comes to the front and rings again, which adds
    // another 2.
    EXPECT_EQ(host.rung, (QList<int> { 2, 3 }));

    // Enter: done (a repeating one stays pending, a one-time one goes).
    QTest::keyClick(&w, Qt::Key_Return);
    EXPECT_EQ(w.FiredRems().size(), 1);
    EXPECT_EQ(host.rung, (QList<int> { 2, 3, 2 }));
    EXPECT_EQ(byName<QLabel>(w, u("Reminder Frequency:"))->text(), u("Reoccuring"));
    // The message background tells the two sorts apart: green for a fixed date, yellow for a
    // repeating one.
    EXPECT_EQ(byName<QPlainTextEdit>(w, u("Reminder"))->palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_EQ(
        byName<QLabel>(w, u("Reminder Priority:"))->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    // Esc: put off by the shown count and unit, one hour.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.FiredRems().isEmpty());
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(state().ReminderWindowOpen);
    // The sound is stopped once over both keys, counted when the queue is empty and the window has
    // closed.
    EXPECT_EQ(host.stops, 1);
    bool putOffFound = false;
    // The whole list is searched, because the place of the postponed reminder in it is not part of
    // what is tested. One hour on from the fixture's clock is 60 minutes.
    for (const QString& line : state().AlSetRem)
        putOffFound = putOffFound || EstimerRem(line, clock.now()) == 60;
    EXPECT_TRUE(putOffFound);
}

// The window stays loaded between showings: each showing starts from one hour again, whatever
// the last one was put off by.
TEST_F(ReminderWindows, EachShowingOffersToPutOffByOneHour)
{
    state().AlSetRem = { reminder(u("2025-03-12 3:47:00 PM"), u("first")),
        reminder(u("2025-03-12 3:47:00 PM"), u("second")) };
    SaveChanges();
    LoaderReminders();
    const QStringList due = state().AlSetSort;
    ASSERT_EQ(due.size(), 2);
    ReminderDisplayWindow w(host);
    // FireThis brings the window up by itself, so this test does not call showActive.
    w.FireThis(due.at(0));
    auto* count = byName<QLineEdit>(w, u("Remind me again in..."));
    auto* unit = byName<QComboBox>(w, u("Remind me again unit"));
    // Three days are chosen for the first reminder so that a value carried over to the next
    // showing would be noticed. The two pointers stay valid, as the window is hidden and not
    // destroyed.
    typeInto(count, u("3"));
    unit->setCurrentIndex(unit->findText(u("day(s)")));
    QTest::mouseClick(byName<QAbstractButton>(w, u("Procrastinate")), Qt::LeftButton);
    ASSERT_FALSE(w.isVisible());

    w.FireThis(due.at(1));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(count->text(), u("1"));
    EXPECT_EQ(unit->currentText(), u("hour(s)"));
    // The count is selected as well, so the first digit typed replaces the 1 and does not join it.
    EXPECT_EQ(count->selectedText(), u("1"));
}

TEST_F(ReminderWindows, ABadPutOffCountSaysSoAndChangesNothing)
{
    state().AlSetRem = { reminder(u("2025-03-12 3:47:00 PM"), u("once")) };
    SaveChanges();
    LoaderReminders();
    // The file is recorded after saving and before the window acts, so it can be compared both
    // after the refused count and after closing.
    const QStringList before = fileLines();
    ReminderDisplayWindow w(host);
    w.FireThis(state().AlSetSort.first());
    typeInto(byName<QLineEdit>(w, u("Remind me again in...")), u("abc"));
    QTest::mouseClick(byName<QAbstractButton>(w, u("Procrastinate")), Qt::LeftButton);
    EXPECT_TRUE(byName<QLabel>(w, u("Notice"))->isVisible());
    // The reminder is still queued in the window, so the user can correct the count and try again.
    EXPECT_EQ(w.FiredRems().size(), 1);
    EXPECT_EQ(fileLines(), before);

    // The close box leaves the reminder pending and the sound alone.
    w.close();
    // Closing resets the open flag but is not an answer to the reminder: nothing is written, no
    // stop is requested, and the line remains in the sorted list.
    EXPECT_FALSE(state().ReminderWindowOpen);
    EXPECT_EQ(host.stops, 0);
    EXPECT_EQ(fileLines(), before);
    EXPECT_EQ(state().AlSetSort.size(), 1);
}

}
