// The preferences' Reminders tab: the sorted reminders as the user reads them, Add New, and a
// Delete that removes the reminder the user chose even when the program's list moved on.
#include "reminder_fixture.h"

#include "reminders/reminders_tab.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QPushButton>

namespace {

class RemindersTabTest : public ReminderProgram {
protected:
    void setReminders(const QStringList& lines)
    {
        // Sorting comes after the assignment because ClasserRems() builds AlSetSort, the list the
        // tab displays, from AlSetRem.
        state().AlSetRem = lines;
        ClasserRems();
        SaveChanges();
    }
    QListWidget* list() { return tab.findChild<QListWidget*>(); }
    QPushButton* button(const QString& name)
    {
        for (QPushButton* b : tab.findChildren<QPushButton*>()) {
            if (b->accessibleName() == name)
                return b;
        }
        return nullptr;
    }
    QStringList listed()
    {
        QStringList out;
        for (int i = 0; i < list()->count(); ++i)
            out << list()->item(i)->text();
        return out;
    }
    void select(int row)
    {
        // Qt keeps the current row and the selection as separate states, so both are set to match
        // a user's click.
        list()->setCurrentRow(row);
        list()->item(row)->setSelected(true);
    }

    int added = 0;
    int changes = 0;
    // The first callback answers Add New and the second reports a change to the reminders; the
    // counters show how often each has run.
    RemindersTab tab { { [this] { ++added; }, [this] { ++changes; } } };
};

}

TEST_F(RemindersTabTest, ListsTheSortedRemindersAsTextAndDue)
{
    // The last entry has two dates, and the front one, 1 April, is the one that counts. By its own
    // date of 12 March it would be listed first instead of second.
    setReminders({ reminder(QStringLiteral("2025-05-02 10:15:00 AM"), QStringLiteral("Later")),
        reminder(QStringLiteral("2025-03-20 9:00:00 AM"), QStringLiteral("Dentist")),
        QStringLiteral("#D 2025-04-01 8:00:00 AM ")
            + reminder(QStringLiteral("2025-03-12 4:00:00 PM"), QStringLiteral("Put off")) });
    tab.Load(state());
    EXPECT_EQ(listed(),
        (QStringList { QStringLiteral("Dentist (2025-03-20 9:00:00 AM)"),
            QStringLiteral("Put off (2025-04-01 8:00:00 AM)"),
            QStringLiteral("Later (2025-05-02 10:15:00 AM)") }));
    EXPECT_EQ(tab.shownLines(), state().AlSetSort);
}

TEST_F(RemindersTabTest, DeleteRemovesTheReminderShownAtTheRowEvenWhenTheListMovedOn)
{
    const QString a = reminder(QStringLiteral("2025-03-12 4:00:00 PM"), QStringLiteral("A"));
    const QString b = reminder(QStringLiteral("2025-03-13 4:00:00 PM"), QStringLiteral("B"));
    const QString c = reminder(QStringLiteral("2025-03-14 4:00:00 PM"), QStringLiteral("C"));
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
    };
    // Each change moves B away from row 1 in AlSetSort after the tab was loaded. With the first
    // one gone, row 1 is C; with a new one in front, row 1 is A. Deleting by row number would
    // therefore remove the wrong reminder, so the tab has to go by the line it shows.
    const Case cases[] = {
        { "nothing changed", [] {} },
        // The scheduler took the first one out to show it.
        { "the first one fired", [this] { state().AlSetSort.removeFirst(); } },
        { "a new one sorted in front",
            [this] {
                state().AlSetRem.append(
                    reminder(QStringLiteral("2025-03-12 3:50:00 PM"), QStringLiteral("New")));
                ClasserRems();
            } },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        setReminders({ a, b, c });
        tab.Load(state());
        ASSERT_EQ(listed().at(1), QStringLiteral("B (2025-03-13 4:00:00 PM)"));
        select(1);
        k.meanwhile();
        // The counter runs on across the cases, so each one checks for a rise of exactly one.
        const int before = changes;
        button(QStringLiteral("Delete"))->click();
        EXPECT_FALSE(state().AlSetRem.contains(b));
        EXPECT_TRUE(state().AlSetRem.contains(a));
        EXPECT_TRUE(state().AlSetRem.contains(c));
        EXPECT_FALSE(fileLines().contains(b));
        EXPECT_EQ(changes, before + 1);
        EXPECT_FALSE(listed().contains(QStringLiteral("B (2025-03-13 4:00:00 PM)")));
    }
}

// Reminders are matched by their whole line. Two identical lines cannot be told apart, so deleting
// one twin removes both and leaves only "Other".
TEST_F(RemindersTabTest, DeleteWithNothingSelectedDoesNothingAndTwinsGoTogether)
{
    const QString twin = reminder(QStringLiteral("2025-03-13 4:00:00 PM"), QStringLiteral("Twin"));
    const QString other = reminder(QStringLiteral("2025-03-14 4:00:00 PM"), QStringLiteral("Other"));
    setReminders({ twin, other, twin });
    tab.Load(state());
    list()->clearSelection();
    // Clearing the selection does not clear the current row, so both are reset before Delete is
    // expected to do nothing and report no change.
    list()->setCurrentRow(-1);
    button(QStringLiteral("Delete"))->click();
    EXPECT_EQ(state().AlSetRem.size(), 3);
    EXPECT_EQ(changes, 0);
    select(0);
    button(QStringLiteral("Delete"))->click();
    EXPECT_EQ(state().AlSetRem, QStringList { other });
    EXPECT_EQ(listed(), QStringList { QStringLiteral("Other (2025-03-14 4:00:00 PM)") });
}

TEST_F(RemindersTabTest, AddNewOpensTheWindowAndEveryControlHasAName)
{
    button(QStringLiteral("Add New"))->click();
    EXPECT_EQ(added, 1);
    for (QWidget* w : tab.findChildren<QWidget*>()) {
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QListWidget*>(w)) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->metaObject()->className();
        }
    }
}
