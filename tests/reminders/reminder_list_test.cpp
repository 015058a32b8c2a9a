/*
 * Covers the life of the reminder list. EstimerRem turns a line and a time into minutes,
 * ClasserRems sorts AppState's AlSetRem into AlSetSort by that number, and reminderDue and
 * ReminderScan decide which lines ring. On the file side, LoaderReminders fills the lists, and
 * SaveChanges and DelRem write them back. A load has to come before a save, since its outcome
 * decides whether the file may be written at all. The fixture's clock starts at 2025-03-12 15:47
 * in Berlin, from which the expected minutes of the list tests are counted.
 */
#include "reminder_fixture.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace {

const QTimeZone kBerlin("Europe/Berlin");

QDateTime local(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), kBerlin);
}

// Zero means due in this very minute, and a negative number a one-time reminder that has passed:
// 15:00 seen at 15:47 gives -47. kNoDueTime stands for a line with no due minute to count to, be
// it for an impossible date, an unknown repeat text or an each-weekday reminder on a weekend.
TEST(EstimerRem, MinutesUntilEachKindIsDue)
{
    struct Case {
        const char* what;
        // Repeating kinds take only what they need from this value. For everyday it is the time of
        // day, for each month the day as well, and for every week the weekday of the date:
        // 2025-03-10 is a Monday, so on Wednesday the 12th at 9:00 the next one is five days off.
        const char* due;
        // A day the month lacks falls back to its last day: the 31st counts as April 30, so April
        // 29 at 9:00 gives 1440. The day is taken afresh from the due value, so on April 30 at
        // 10:00 the next one is May 31, 31 days less an hour away. February 29 becomes February 28
        // in a common year.
        const char* repeat;
        const char* kind;
        QDateTime now;
        // After its time an everyday reminder rolls on to tomorrow, 7:00 seen at 8:00 giving 1380,
        // but each weekday and each monday answer kPeriodPassed later on their own day. On the
        // Tuesday, each monday counts forward again, six days.
        qint64 expected;
    } cases[] = {
        { "one-time ahead", "2025-03-12 6:00:00 PM", "", "", local(2025, 3, 12, 15, 47), 133 },
        { "one-time passed", "2025-03-12 3:00:00 PM", "", "", local(2025, 3, 12, 15, 47), -47 },
        { "one-time across the year end", "2026-01-01 12:10:00 AM", "", "", local(2025, 12, 31, 23, 50), 20 },
        { "everyday before its time", "2020-01-01 7:00:00 AM", "everyday", "x", local(2025, 3, 12, 6, 30),
            30 },
        { "everyday after its time", "2020-01-01 7:00:00 AM", "everyday", "x", local(2025, 3, 12, 8, 0),
            1380 },
        { "everyday at its minute", "2020-01-01 7:00:00 AM", "everyday", "x", local(2025, 3, 12, 7, 0), 0 },
        { "everyday over new year", "2020-01-01 12:30:00 AM", "everyday", "x", local(2025, 12, 31, 23, 50),
            40 },
        { "each weekday on a Saturday", "2020-01-01 7:00:00 AM", "each weekday", "x",
            local(2025, 3, 15, 6, 0), kNoDueTime },
        { "each weekday on a Sunday", "2020-01-01 7:00:00 AM", "each weekday", "x", local(2025, 3, 16, 6, 0),
            kNoDueTime },
        { "each weekday after its time", "2020-01-01 7:00:00 AM", "each weekday", "x",
            local(2025, 3, 14, 8, 0), kPeriodPassed },
        { "each weekday before its time", "2020-01-01 7:00:00 AM", "each weekday", "x",
            local(2025, 3, 14, 6, 0), 60 },
        { "each monday on Monday after", "2020-01-01 7:00:00 AM", "each monday", "w",
            local(2025, 3, 10, 8, 0), kPeriodPassed },
        { "each monday on Tuesday", "2020-01-01 7:00:00 AM", "each monday", "w", local(2025, 3, 11, 7, 0),
            6 * 1440 },
        { "each monday on Monday before", "2020-01-01 7:00:00 AM", "each monday", "w",
            local(2025, 3, 10, 6, 0), 60 },
        { "each sunday on Saturday", "2020-01-01 7:00:00 AM", "each sunday", "w", local(2025, 3, 15, 7, 0),
            1440 },
        { "each month, 31st in a 30-day month", "2025-01-31 9:00:00 AM", "each month", "x",
            local(2025, 4, 29, 9, 0), 1440 },
        { "each month, after the short month's end", "2025-01-31 9:00:00 AM", "each month", "x",
            local(2025, 4, 30, 10, 0), 31 * 1440 - 60 },
        { "each month, leap February", "2023-01-31 9:00:00 AM", "each month", "x", local(2024, 2, 28, 9, 0),
            1440 },
        { "each year, last year's date", "2024-04-28 9:00:00 PM", "each year", "x", local(2025, 4, 27, 21, 0),
            1440 },
        { "each year, passed this year", "2024-03-01 9:00:00 PM", "each year", "x", local(2025, 3, 12, 21, 0),
            354 * 1440 },
        { "each year, leap day in a common year", "2024-02-29 8:00:00 AM", "each year", "x",
            local(2025, 2, 28, 7, 0), 60 },
        { "every week, on the due date's weekday", "2025-03-10 9:00:00 AM", "every week", "x",
            local(2025, 3, 12, 9, 0), 5 * 1440 },
        { "every week, at its minute", "2025-03-10 9:00:00 AM", "every week", "x", local(2025, 3, 17, 9, 0),
            0 },
        { "unknown repeat text", "2025-03-10 9:00:00 AM", "every fortnight", "x", local(2025, 3, 12, 9, 0),
            kNoDueTime },
        { "not a date", "2025-06-31 10:00:00 AM", "", "", local(2025, 3, 12, 9, 0), kNoDueTime },
        { "no year", "-03-12 10:00:00 AM", "", "", local(2025, 3, 12, 9, 0), kNoDueTime },
        { "hour with a fraction", "2025-03-12 9.30:00:00 PM", "", "", local(2025, 3, 12, 9, 0), kNoDueTime },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(EstimerRem(reminder(u(c.due), u("m"), u(c.repeat), u(c.kind)), c.now), c.expected);
    }
    EXPECT_EQ(EstimerRem(u("#M April #L no due field #F "), local(2025, 3, 12, 9, 0)), kNoDueTime);
    EXPECT_EQ(EstimerRem(QString(), local(2025, 3, 12, 9, 0)), kNoDueTime);
}

TEST(EstimerRem, CountsWallClockMinutesAcrossSummerTimeChanges)
{
    // 2025-03-30 02:00 becomes 03:00; 2025-10-26 03:00 becomes 02:00 in Berlin.
    EXPECT_EQ(EstimerRem(reminder(u("2025-03-30 9:00:00 AM"), u("m")), local(2025, 3, 29, 21, 0)), 12 * 60);
    // Thirteen hours pass between these two readings and eleven in the March case, yet both count
    // as twelve. Taking elapsed time in the Berlin zone would give 780 and 660 minutes and shift
    // the alarm by an hour.
    EXPECT_EQ(EstimerRem(reminder(u("2025-10-26 9:00:00 AM"), u("m")), local(2025, 10, 25, 21, 0)), 12 * 60);
    const QString daily = reminder(u("2020-01-01 7:00:00 AM"), u("m"), u("everyday"), u("x"));
    EXPECT_EQ(EstimerRem(daily, local(2025, 3, 30, 1, 0)), 6 * 60);
    EXPECT_EQ(EstimerRem(daily, local(2025, 10, 26, 1, 0)), 6 * 60);
}

// Runs the scheduler's minutes from `from` to `to` the way the timer does (or skips them while
// the computer sleeps) and returns the minutes at which the line was due, with how late.
struct Firing {
    QDateTime at;
    qint64 late;
    // QDateTime compares the moment, not the zone, so a time given with a fixed offset can equal
    // one in Berlin, and the two 2:30 readings of an autumn night stay different.
    bool operator==(const Firing& o) const { return at == o.at && late == o.late; }
};

void PrintTo(const Firing& f, std::ostream* os)
{
    *os << f.at.toString(Qt::ISODate).toStdString() << " late " << f.late;
}

std::vector<Firing> runMinutes(
    const QString& line, const std::vector<std::pair<QDateTime, QDateTime>>& awake, bool oneTime = false)
{
    // Each pair in awake is one stretch with both ends checked, and the gap to the next pair is
    // the sleep. last is kept across the gap, which is how reminderDue can tell that minutes were
    // missed. With oneTime only the first firing is kept, since nothing here removes the line once
    // it has rung.
    std::vector<Firing> fired;
    QDateTime last;
    // Compares readings, not moments. On an autumn night 2:59 is followed by 2:00 again; last then
    // stays at 2:59, so the second 2:30 is already behind it. Comparing moments would take last
    // back to 2:00 and could let 2:30 ring twice.
    const auto later = [](const QDateTime& a, const QDateTime& b) {
        // The later wall-clock reading of the two.
        return std::make_pair(a.date(), a.time()) < std::make_pair(b.date(), b.time()) ? b : a;
    };
    for (const auto& [from, to] : awake) {
        // Steps real minutes: addSecs goes from 1:59 straight to 3:00 in spring and runs through
        // 2:00 to 2:59 twice in autumn.
        for (QDateTime now = from; now <= to; now = now.addSecs(60)) {
            const ReminderDue d = reminderDue(line, now, last);
            if (d.due && !(oneTime && !fired.empty()))
                fired.push_back({ now, d.minutesLate });
            last = last.isValid() ? later(last, now) : now;
        }
    }
    return fired;
}

// The lateness is counted from the latest due time missed, not the first: after three days asleep,
// waking at 9:00 gives a single firing that is 120 minutes late for 7:00.
TEST(ReminderDue, RingsOnTimeAndOnceAfterASleepOrAClockChange)
{
    const QString daily7 = reminder(u("2020-01-01 7:00:00 AM"), u("m"), u("everyday"), u("x"));
    const QString daily230 = reminder(u("2020-01-01 2:30:00 AM"), u("m"), u("everyday"), u("x"));
    const QString monday = reminder(u("2020-01-01 7:00:00 AM"), u("m"), u("each monday"), u("w"));
    const QString once = reminder(u("2025-03-12 7:00:00 AM"), u("m"));

    // Awake all along: on time, once a day.
    EXPECT_EQ(runMinutes(daily7, { { local(2025, 3, 11, 6, 0), local(2025, 3, 13, 8, 0) } }),
        (std::vector<Firing> { { local(2025, 3, 11, 7, 0), 0 }, { local(2025, 3, 12, 7, 0), 0 },
            { local(2025, 3, 13, 7, 0), 0 } }));
    // Asleep from 6:00 to 9:00: once at the wake-up minute, two hours late.
    EXPECT_EQ(runMinutes(daily7,
                  { { local(2025, 3, 12, 5, 50), local(2025, 3, 12, 6, 0) },
                      { local(2025, 3, 12, 9, 0), local(2025, 3, 12, 10, 0) } }),
        (std::vector<Firing> { { local(2025, 3, 12, 9, 0), 120 } }));
    // Asleep for three days: still once.
    EXPECT_EQ(runMinutes(daily7,
                  { { local(2025, 3, 12, 5, 50), local(2025, 3, 12, 6, 0) },
                      { local(2025, 3, 15, 9, 0), local(2025, 3, 15, 9, 30) } }),
        (std::vector<Firing> { { local(2025, 3, 15, 9, 0), 120 } }));
    // A weekly one asleep over its Monday.
    EXPECT_EQ(runMinutes(monday,
                  { { local(2025, 3, 9, 22, 0), local(2025, 3, 9, 22, 1) },
                      { local(2025, 3, 10, 7, 30), local(2025, 3, 10, 7, 31) } }),
        (std::vector<Firing> { { local(2025, 3, 10, 7, 30), 30 } }));
    // A one-time reminder due while asleep rings on resume.
    EXPECT_EQ(runMinutes(once,
                  { { local(2025, 3, 12, 6, 0), local(2025, 3, 12, 6, 1) },
                      { local(2025, 3, 12, 8, 0), local(2025, 3, 12, 8, 5) } },
                  true),
        (std::vector<Firing> { { local(2025, 3, 12, 8, 0), 60 } }));
    // Spring forward: 2:30 does not exist that night; it rings at 3:00, half an hour late.
    EXPECT_EQ(runMinutes(daily230, { { local(2025, 3, 30, 1, 0), local(2025, 3, 30, 4, 0) } }),
        (std::vector<Firing> { { local(2025, 3, 30, 3, 0), 30 } }));
    // Fall back: 2:30 comes twice; it rings the first time only.
    const QDateTime start = local(2025, 10, 26, 1, 0);
    // Four real hours from 1:00 summer time end at 4:00 winter time and pass 2:30 twice. In the
    // Berlin zone that reading is ambiguous, so the expected value names the offset of two hours,
    // which is the first, summer-time pass.
    EXPECT_EQ(runMinutes(daily230, { { start, start.addSecs(4 * 3600) } }),
        (std::vector<Firing> { { QDateTime(QDate(2025, 10, 26), QTime(2, 30), QTimeZone(2 * 3600)), 0 } }));
    // 7:00 after either change rings at 7:00 local time.
    EXPECT_EQ(runMinutes(daily7, { { local(2025, 3, 30, 6, 0), local(2025, 3, 30, 8, 0) } }),
        (std::vector<Firing> { { local(2025, 3, 30, 7, 0), 0 } }));
    EXPECT_EQ(runMinutes(daily7, { { local(2025, 10, 26, 6, 0), local(2025, 10, 26, 8, 0) } }),
        (std::vector<Firing> { { local(2025, 10, 26, 7, 0), 0 } }));
}

TEST(ReminderDue, ClockSetBackByDaysStillRings)
{
    const QString daily7 = reminder(u("2020-01-01 7:00:00 AM"), u("m"), u("everyday"), u("x"));
    // With the clock two days behind the last check the reminder rings. Half an hour behind, as in
    // the next line, it does not, because 7:00 was already passed before the clock went back.
    EXPECT_TRUE(reminderDue(daily7, local(2025, 3, 10, 7, 0), local(2025, 3, 12, 9, 0)).due);
    EXPECT_FALSE(reminderDue(daily7, local(2025, 3, 12, 7, 0), local(2025, 3, 12, 7, 30)).due);
}

class ReminderLists : public ReminderProgram { };

TEST_F(ReminderLists, SortsByEstimateWithTheLaterLineFirstAmongEqualKeys)
{
    state().AlSetRem = {
        reminder(u("2025-03-12 6:00:00 PM"), u("A in 133")),
        reminder(u("2025-03-12 3:47:00 PM"), u("B now")),
        reminder(u("2025-03-12 4:00:00 PM"), u("C in 13")),
        reminder(u("2025-03-12 6:00:00 PM"), u("D in 133")),
        reminder(u("2025-06-31 6:00:00 PM"), u("E never")),
        reminder(u("2025-03-12 1:00:00 PM"), u("F passed")),
    };
    ClasserRems();
    QStringList order;
    QList<qint64> keys;
    for (const QString& item : state().AlSetSort) {
        order.append(ReminderLine::field(u("L"), item));
        keys.append(sortKey(item));
    }
    EXPECT_EQ(order,
        (QStringList {
            u("F passed"), u("C in 13"), u("D in 133"), u("A in 133"), u("B now"), u("E never") }));
    // B is due now, so its estimate is 0, but its key is kDueNowSortKey, 1440, which puts it
    // behind the lines due later today. A key therefore cannot be taken as minutes left. F at
    // 13:00 is 167 minutes past and comes first; the impossible date comes last.
    EXPECT_EQ(keys, (QList<qint64> { -167, 13, 133, 133, kDueNowSortKey, kNoDueTime }));
    EXPECT_TRUE(state().AlSetSort.at(4).endsWith(u("#F #R 1440")));
}

TEST_F(ReminderLists, TheFullScanFindsADueReminderBehindTheFirstThree)
{
    // Four reminders due later today sort ahead of the one due in the sort's own minute.
    state().AlSetRem = {
        reminder(u("2025-03-12 3:47:00 PM"), u("due now")),
        reminder(u("2025-03-12 4:00:00 PM"), u("a")),
        reminder(u("2025-03-12 5:00:00 PM"), u("b")),
        reminder(u("2025-03-12 6:00:00 PM"), u("c")),
        reminder(u("2025-03-12 7:00:00 PM"), u("d")),
    };
    ClasserRems();
    ASSERT_EQ(ReminderLine::field(u("L"), state().AlSetSort.at(4)), u("due now"));
    ReminderScan scan;
    EXPECT_EQ(scan.duePositions(state().AlSetSort, clock.now()), (std::vector<qsizetype> { 4 }));
    clock.advance(13 * 60);
    // At 16:00 the line at position 0 falls due. Position 4 is a one-time reminder still in the
    // list, so it is reported again, 13 minutes after its time. Positions index AlSetSort as it
    // stands, so they hold only until that list changes.
    EXPECT_EQ(scan.duePositions(state().AlSetSort, clock.now()), (std::vector<qsizetype> { 0, 4 }));
}

// A missing file counts as an empty list, not as a failed load: loading does not create it, and
// saving stays allowed, so even an empty list writes the file.
TEST_F(ReminderLists, AMissingFileLeavesTheListsEmptyAndTheNextSaveWritesIt)
{
    const ReminderLoad load = LoaderReminders();
    EXPECT_EQ(load.lines, 0);
    EXPECT_TRUE(state().AlSetRem.isEmpty());
    EXPECT_TRUE(state().AlSetSort.isEmpty());
    EXPECT_FALSE(folder.exists(u("reminders.txt")));
    SaveChanges();
    EXPECT_TRUE(folder.exists(u("reminders.txt")));
}

TEST_F(ReminderLists, HostileLinesLoadWithoutHarmAndNothingStoredIsLost)
{
    const QByteArray huge = "#L " + QByteArray(1 << 20, 'x') + " #D 2025-03-12 5:00:00 PM";
    const QByteArray file = "no hash here\r\n"
                            "\r\n"
                            "#M Apr\r\n"
                            "#D\r\n"
                            "#D 2025-13-45 99:99:00 PM #L bad date #F \r\n"
                            "#D 2025-03-12 4:00:00 PM #L fine #F \r\n"
                            "#F x #X everyday #D #L empty due\r\n"
                            "#\r\n"
        + huge + "\r\n" + "#D 2025-03-12 5:00:00 PM #L last line without an ending #F ";
    folder.write(u("reminders.txt"), file);
    const ReminderLoad load = LoaderReminders();
    // The file has ten lines, two of them without a #. The other eight enter the lists, even the
    // bare # and the impossible date, so a damaged reminder is not dropped.
    EXPECT_EQ(load.lines, 8);
    EXPECT_EQ(load.kept, 1); // the empty line is not told
    EXPECT_FALSE(load.truncated);
    ASSERT_EQ(state().AlSetSort.size(), 8);
    EXPECT_EQ(ReminderLine::field(u("L"), state().AlSetSort.at(0)), u("fine"));
    EXPECT_EQ(sortKey(state().AlSetSort.at(0)), 13);
    EXPECT_TRUE(ui.messages.isEmpty());

    // Written back as it was read, the lines that are not reminders with the others.
    SaveChanges();
    EXPECT_EQ(fileLines(), QStringList({ u("no hash here"), QString() }) + state().AlSetRem);
    EXPECT_EQ(folder.read(u("reminders.txt")), file + "\r\n");
}

TEST_F(ReminderLists, LinesThatAreNotRemindersAreToldAndStayInTheirPlaceThroughEverySave)
{
    const QString a = reminder(u("2025-03-12 6:00:00 PM"), u("a"));
    const QString b = reminder(u("2025-03-13 6:00:00 PM"), u("b"));
    const QString c = reminder(u("2025-03-14 6:00:00 PM"), u("c"));
    const QByteArray file
        = a.toLatin1() + "\r\nnotes: call Ann\r\n" + b.toLatin1() + "\r\n\r\nlast one, no hash\r\n";
    folder.write(u("reminders.txt"), file);
    const ReminderLoad load = LoaderReminders();
    // The empty line keeps its place like the other two but is not counted, so kept is 2 and not
    // 3.
    EXPECT_EQ(load.lines, 2);
    EXPECT_EQ(load.kept, 2);
    EXPECT_EQ(state().AlSetRem, QStringList({ a, b }));
    EXPECT_EQ(ui.scroller,
        QStringList { u("alert: 2 lines of \"reminders.txt\" hold no reminder Solvane can read: they stay in "
                        "the file as they are.") });
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(remindersMayBeSaved());

    // A save with nothing changed leaves the file as it was, to the byte.
    SaveChanges();
    EXPECT_EQ(folder.read(u("reminders.txt")), file);

    // A new reminder and a deleted one: the other lines stay, in order.
    state().AlSetRem.append(c);
    SaveChanges();
    // Saving remembers which places in the file held reminders and which held other lines. The
    // list fills the reminder places in order, and a reminder too many goes to the end.
    EXPECT_EQ(fileLines(), QStringList({ a, u("notes: call Ann"), b, QString(), u("last one, no hash"), c }));
    EXPECT_EQ(DelRem(a), 1);
    // With a gone, b moves into the first reminder place and c into the second, after the notes
    // line; the third place, at the end, falls away. Reminders can thus move past the other lines,
    // while both groups keep their own order.
    EXPECT_EQ(fileLines(), QStringList({ b, u("notes: call Ann"), c, QString(), u("last one, no hash") }));
    EXPECT_EQ(DelRem(b), 1);
    EXPECT_EQ(DelRem(c), 1);
    EXPECT_EQ(fileLines(), QStringList({ u("notes: call Ann"), QString(), u("last one, no hash") }));

    // The next start finds them again, and says so again.
    ui.scroller.clear();
    EXPECT_EQ(LoaderReminders().kept, 2);
    EXPECT_TRUE(state().AlSetRem.isEmpty());
    EXPECT_EQ(ui.scroller.size(), 1);
    SaveChanges();
    EXPECT_EQ(fileLines(), QStringList({ u("notes: call Ann"), QString(), u("last one, no hash") }));

    // A file of one line that is no reminder, as a hand-made or foreign file may be.
    folder.write(u("reminders.txt"), "just text");
    ui.scroller.clear();
    EXPECT_EQ(LoaderReminders().kept, 1);
    EXPECT_EQ(ui.scroller,
        QStringList { u("alert: A line of \"reminders.txt\" holds no reminder Solvane can read: it stays in "
                        "the file as it is.") });
    SaveChanges();
    EXPECT_EQ(folder.read(u("reminders.txt")), QByteArray("just text\r\n"));
}

TEST_F(ReminderLists, AFileFarBeyondAnyListIsRefusedUnreadAndNeverSavedOver)
{
    // 64 MB, of which only the first line was ever a reminder (the rest reads as zero bytes).
    folder.write(u("reminders.txt"), reminder(u("2025-03-12 6:00:00 PM"), u("a")).toLatin1() + "\r\n");
    QFile file(folder.file(u("reminders.txt")));
    ASSERT_TRUE(file.resize(64LL * 1024 * 1024));
    const QByteArray before = folder.read(u("reminders.txt"));
    const ReminderLoad load = LoaderReminders();
    EXPECT_TRUE(load.refused);
    EXPECT_EQ(load.lines, 0);
    EXPECT_TRUE(state().AlSetRem.isEmpty());
    EXPECT_EQ(ui.scroller,
        QStringList { u("alert: \"reminders.txt\" is 64 MB, far more than any list of reminders: Solvane did "
                        "not read it and keeps it as it is, so its reminders do not ring and new ones are "
                        "not saved.") });
    EXPECT_TRUE(ui.messages.isEmpty());
    // The fixture's own load had allowed saving, so a refused load has to take that back.
    // Otherwise SaveChanges would write the short list in memory over the unread file.
    EXPECT_FALSE(remindersMayBeSaved());
    EXPECT_FALSE(state().remindersLoaded);

    // Saves, a new reminder's too, leave it as it is.
    state().AlSetRem.append(reminder(u("2025-03-13 6:00:00 PM"), u("new")));
    SaveChanges();
    EXPECT_EQ(folder.read(u("reminders.txt")), before);
}

TEST_F(ReminderLists, AnUnreadableFileIsSaidAndNeverSavedOver)
{
    // A folder where the file should be cannot be read, whoever runs the test.
    ASSERT_TRUE(QDir().mkpath(folder.file(u("reminders.txt"))));
    QFile keep(folder.file(u("reminders.txt/kept")));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    const ReminderLoad load = LoaderReminders();
    EXPECT_TRUE(load.unreadable);
    ASSERT_EQ(ui.scroller.size(), 1);
    EXPECT_TRUE(ui.scroller.first().startsWith(u("alert: ")));
    EXPECT_TRUE(ui.scroller.first().contains(u("reminders.txt")));
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_FALSE(remindersMayBeSaved());
    EXPECT_TRUE(state().AlSetRem.isEmpty());

    QDir(folder.file(u("reminders.txt"))).removeRecursively();
    folder.write(u("reminders.txt"), reminder(u("2025-03-12 4:00:00 PM"), u("fine")).toLatin1());
    LoaderReminders();
    // A failed load does not block saving for good: the next one that succeeds allows it again.
    EXPECT_TRUE(remindersMayBeSaved());
    EXPECT_EQ(state().AlSetRem.size(), 1);
}

TEST_F(ReminderLists, LoadsAHundredThousandLines)
{
    QByteArray file;
    // Days run from 1 to 28, so thousands of lines share each sort key. The file comes to about 9
    // MB, which must still count as a list and be read.
    for (int i = 0; i < 100000; ++i)
        file += reminder(u("2025-03-%1 4:00:00 PM").arg(i % 28 + 1), u("n%1").arg(i)).toLatin1() + "\r\n";
    folder.write(u("reminders.txt"), file);
    const ReminderLoad load = LoaderReminders();
    EXPECT_EQ(load.lines, 100000);
    EXPECT_FALSE(load.refused);
    ASSERT_EQ(state().AlSetSort.size(), 100000);
    // March 1 at 16:00 is the earliest due time, eleven days less 13 minutes before the clock:
    // -15840 + 13 = -15827.
    EXPECT_EQ(sortKey(state().AlSetSort.first()), -11 * 1440 + 13);
    EXPECT_TRUE(remindersMayBeSaved());
}

TEST_F(ReminderLists, DelRemRemovesEveryEqualLineAndSaves)
{
    const QString a = reminder(u("2025-03-12 6:00:00 PM"), u("Dentist"));
    const QString b = reminder(u("2025-03-13 6:00:00 PM"), u("Dentist"));
    // The last entry is the same line with blanks around it, and b has the same message on another
    // day: lines are matched whole and without outer blanks, not by message.
    state().AlSetRem = { a, b, a, u("  ") + a + u("  ") };
    ClasserRems();
    EXPECT_EQ(DelRem(QString()), 0);
    EXPECT_EQ(DelRem(u("   ")), 0);
    EXPECT_EQ(state().AlSetRem.size(), 4);
    // As the display window passes it: the sorted item with its rank.
    const QString sorted = state().AlSetSort.at(0);
    ASSERT_EQ(TrimRank(sorted), a.trimmed());
    // DelRem drops the rank itself, so the sorted item matches both plain copies and the padded
    // one.
    EXPECT_EQ(DelRem(sorted), 3);
    EXPECT_EQ(state().AlSetRem, QStringList { b });
    EXPECT_EQ(fileLines(), QStringList { b });
    // Case counts.
    EXPECT_EQ(DelRem(b.toUpper()), 0);
}

}
