/*
 * Drives ReminderQueue without a window and checks what it shows, which sounds it asks for and
 * what it leaves in the pending list. FireThis puts a reminder on top of those already waiting;
 * done, deleteShown and a successful putOff take the top one off and bring back the one beneath.
 * Those calls also edit AppState's AlSetRem and the saved file, so the tests compare both. The
 * host is a recorder, and the fixture's clock supplies now.
 */
#include "reminder_fixture.h"

#include "core/tagged_line.h"
#include "reminders/reminder_host.h"
#include "reminders/reminder_queue.h"

namespace {

// Notes the calls instead of playing sounds. The slots are kept in order, so a test can check the
// whole sequence of rings.
class RecordingHost final : public ReminderHost {
public:
    void StarterAlarme(int slot) override { rung.append(slot); }
    void stopReminderSound() override { ++stops; }
    void remindersChanged() override { ++changes; }

    QList<int> rung;
    int stops = 0;
    int changes = 0;
};

class ReminderDisplay : public ReminderProgram {
protected:
    // The program's lists after a load, and the sorted item of the line with that message.
    void load(const QStringList& lines)
    {
        // The list is saved and then loaded back, in that order, so that AlSetSort is filled with
        // the items sortedItem looks up.
        state().AlSetRem = lines;
        SaveChanges();
        LoaderReminders();
    }
    QString sortedItem(const QString& message) const
    {
        // Finds by message and returns the first match, so the messages within a test need to
        // differ. No match gives an empty text.
        for (const QString& item : AppState::instance().AlSetSort)
            if (ReminderLine::field(u("L"), item) == message)
                return item;
        return {};
    }
    QStringList pendingMessages() const
    {
        QStringList out;
        for (const QString& line : AppState::instance().AlSetRem)
            out.append(ReminderLine::field(u("L"), line));
        return out;
    }

    // Must stay above queue: members are built in the order of declaration, and queue is given
    // host.
    RecordingHost host;
    ReminderQueue queue { host };
};

TEST_F(ReminderDisplay, TwoDueInOneMinuteShowTheLastFirstAndEachRingsItsSound)
{
    load({ reminder(u("2025-03-12 3:47:00 PM"), u("regular one")),
        reminder(u("2025-03-12 3:47:00 PM"), u("loud one")).replace(u("#T regular"), u("#T extreme")),
        reminder(u("2025-03-12 3:47:00 PM"), u("quiet one")).replace(u("#T regular"), u("#T silent")) });
    queue.FireThis(sortedItem(u("regular one")));
    queue.FireThis(sortedItem(u("loud one")));
    EXPECT_EQ(queue.message(), u("\r\nloud one"));
    EXPECT_EQ(queue.priorityText(), u("EXTREME"));
    EXPECT_TRUE(queue.priorityIsExtreme());
    EXPECT_EQ(queue.frequency(), ReminderQueue::Frequency::FixedDate);
    queue.done();
    EXPECT_EQ(queue.message(), u("\r\nregular one"));
    EXPECT_EQ(queue.priorityText(), u("regular"));
    queue.FireThis(sortedItem(u("quiet one")));
    EXPECT_EQ(queue.priorityText(), u("silent"));
    queue.done();
    EXPECT_EQ(host.stops, 0);
    queue.done();
    EXPECT_TRUE(queue.isEmpty());
    // Slot 2 goes with regular, 3 with extreme and 7 with silent. Firing regular and loud gives 2,
    // 3; done brings regular back and rings 2 again; quiet rings 7, and the next done rings 2 once
    // more. The sound is stopped just once, when the last reminder leaves.
    EXPECT_EQ(host.rung, (QList<int> { 2, 3, 2, 7, 2 }));
    EXPECT_EQ(host.stops, 1);
    EXPECT_TRUE(state().AlSetRem.isEmpty());
    EXPECT_TRUE(fileLines().isEmpty());
}

TEST_F(ReminderDisplay, ALateReminderSaysHowLate)
{
    struct Case {
        // Minutes late. At most two units are told and a zero part is left out: 125 is 2 hours 5
        // minutes, 1440 is 1 day, and 4447 is 3 days 2 hours with the 7 minutes dropped.
        qint64 late;
        const char* says;
    } cases[] = {
        { 0, "" },
        { 1, "This reminder was due 1 minute ago." },
        { 125, "This reminder was due 2 hours 5 minutes ago." },
        { 60, "This reminder was due 1 hour ago." },
        { 3 * 1440 + 120 + 7, "This reminder was due 3 days 2 hours ago." },
        { 1440, "This reminder was due 1 day ago." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.late);
        queue.FireThis(reminder(u("2025-03-12 3:00:00 PM"), u("late")), c.late);
        EXPECT_EQ(queue.lateText(), u(c.says));
    }
    queue.FireThis(reminder(u("2025-03-12 3:00:00 PM"), u("on time")));
    EXPECT_EQ(queue.lateText(), QString());
    queue.deleteShown();
    // Lateness belongs to the reminder, not to the queue: with the punctual one gone, the last
    // case of the loop, 1440 minutes late, is on top again.
    EXPECT_EQ(queue.lateText(), u("This reminder was due 1 day ago."));
}

TEST_F(ReminderDisplay, DoneKeepsARepeatingReminderAndDeleteRemovesAny)
{
    load({ reminder(u("2025-03-12 3:47:00 PM"), u("daily"), u("everyday"), u("x")),
        reminder(u("2025-03-12 3:47:00 PM"), u("monday"), u("each monday"), u("w")),
        reminder(u("2025-03-12 3:47:00 PM"), u("once")) });
    queue.FireThis(sortedItem(u("daily")));
    EXPECT_EQ(queue.frequency(), ReminderQueue::Frequency::Reoccurring);
    queue.done();
    queue.FireThis(sortedItem(u("monday")));
    queue.done();
    EXPECT_EQ(pendingMessages(), (QStringList { u("daily"), u("monday"), u("once") }));
    queue.FireThis(sortedItem(u("monday")));
    queue.deleteShown();
    queue.FireThis(sortedItem(u("once")));
    queue.done();
    EXPECT_EQ(pendingMessages(), QStringList { u("daily") });
    EXPECT_EQ(fileLines().size(), 1);
    // A kind the window does not know keeps the label of the reminder before.
    queue.FireThis(sortedItem(u("daily")));
    queue.FireThis(u("#D 2025-03-12 3:47:00 PM #L odd #F t#R 1440"));
    EXPECT_EQ(queue.frequency(), ReminderQueue::Frequency::Reoccurring);
}

TEST_F(ReminderDisplay, PutOffMovesAOneTimeReminderAndLeavesBadCountsAlone)
{
    struct Case {
        // The count is typed text. Fractions work, so 1.5 hours is 90 minutes, but zero, negative
        // numbers, exponents and words are refused. The tested limit lies between 8999, accepted,
        // and 9000, refused.
        const char* count;
        ReminderQueue::Unit unit;
        qint64 minutes; // -1: refused
    } cases[] = {
        { "1", ReminderQueue::Unit::Hours, 60 },
        { "90", ReminderQueue::Unit::Minutes, 90 },
        { "1", ReminderQueue::Unit::Weeks, 7 * 1440 },
        { "2", ReminderQueue::Unit::Days, 2 * 1440 },
        { "1.5", ReminderQueue::Unit::Hours, 90 },
        { "8999", ReminderQueue::Unit::Minutes, 8999 },
        { "abc", ReminderQueue::Unit::Hours, -1 },
        { "", ReminderQueue::Unit::Hours, -1 },
        { "0", ReminderQueue::Unit::Hours, -1 },
        { "-2", ReminderQueue::Unit::Hours, -1 },
        { "9000", ReminderQueue::Unit::Minutes, -1 },
        { "1e3", ReminderQueue::Unit::Minutes, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        load({ reminder(u("2025-03-12 3:40:00 PM"), u("call #Bob")) });
        // A refused count leaves its reminder queued, so each case starts with a queue of its own.
        ReminderQueue q(host);
        q.FireThis(sortedItem(u("call #Bob")));
        const QStringList before = fileLines();
        const bool moved = q.putOff(u(c.count), c.unit, clock.now());
        EXPECT_EQ(moved, c.minutes >= 0);
        if (!moved) {
            EXPECT_EQ(fileLines(), before);
            EXPECT_FALSE(q.isEmpty());
            continue;
        }
        EXPECT_TRUE(q.isEmpty());
        ASSERT_EQ(state().AlSetRem.size(), 1);
        const QString line = state().AlSetRem.first();
        EXPECT_EQ(fileLines(), QStringList { line });
        // Measured from now and not from the reminder's own time: one hour after 3:47 PM, although
        // it was due at 3:40.
        EXPECT_EQ(EstimerRem(line, clock.now()), c.minutes);
        EXPECT_EQ(ReminderLine::field(u("L"), line), u("call #Bob"));
        EXPECT_TRUE(line.startsWith(u("#D ")));
    }
}

// Putting off a repeating reminder leaves its line alone and appends a copy without the F field,
// which makes the copy a one-time reminder. One minute later the daily line is 1439 minutes from
// its next ring and the copy 119.
TEST_F(ReminderDisplay, PuttingOffARepeatingReminderRingsOnceAndKeepsItsTime)
{
    load({ reminder(u("2025-03-12 3:47:00 PM"), u("pills"), u("everyday"), u("x")) });
    queue.FireThis(sortedItem(u("pills")));
    ASSERT_TRUE(queue.putOff(u("2"), ReminderQueue::Unit::Hours, clock.now()));
    ASSERT_EQ(state().AlSetRem.size(), 2);
    const QString daily = state().AlSetRem.at(0);
    const QString later = state().AlSetRem.at(1);
    EXPECT_EQ(EstimerRem(daily, clock.now()), 0);
    clock.advance(60);
    EXPECT_EQ(EstimerRem(daily, clock.now()), 1439);
    EXPECT_EQ(EstimerRem(later, clock.now()), 119);
    EXPECT_EQ(Contenu(u("F"), later), QString());

    // The put-off copy put off again keeps one date in front.
    clock.advance(119 * 60);
    ReminderQueue again(host);
    // The queued item has an R tag that the pending line lacks, and putOff still has to find that
    // line and replace it: the list stays at two entries, and the earlier put-off date gives way
    // to the new one.
    again.FireThis(later + u("#R 1440"));
    ASSERT_TRUE(again.putOff(u("1"), ReminderQueue::Unit::Days, clock.now()));
    ASSERT_EQ(state().AlSetRem.size(), 2);
    const QString twice = state().AlSetRem.at(1);
    EXPECT_EQ(twice.count(u("#D ")), 2) << twice.toStdString(); // the new date and the reminder's own
    EXPECT_EQ(EstimerRem(twice, clock.now()), 1440);
    EXPECT_EQ(state().AlSetRem.at(0), daily);
}

}
