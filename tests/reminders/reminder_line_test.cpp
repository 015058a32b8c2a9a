/*
 * Pins down the text format of a reminder line: how ReminderLine::build lays out the tagged
 * fields, how user text is escaped so that it cannot pass for a tag or a line end, and which due
 * values parseDue accepts. One test takes built lines through AppState, SaveChanges and
 * LoaderReminders, because the escaping has to survive the file and the sorted list's rank suffix
 * as well. The remaining tests work on plain strings and need no program folder.
 */
#include "reminder_fixture.h"

#include "core/tagged_line.h"
#include "support/quiet_new_user.h"

namespace {

TEST(ReminderLine, BuildsTheLineFieldByField)
{
    ReminderLine::Fields f;
    f.month = u("April");
    f.year = u("2007");
    f.day = u(" 28 ");
    f.hour = u("9");
    f.minute = u("00");
    f.pm = true;
    f.message = u("Mark's party");
    // The month comes in twice, as the name for #M and as the number passed to build for #D. The
    // day loses its blanks, and an empty repeat still leaves its tag, hence the two blanks after
    // #X.
    EXPECT_EQ(ReminderLine::build(f, u("04")),
        u("#M April #D 2007-04-28 9:00:00 PM #L Mark's party #H 9 #S 00 #S 0 #T regular #O 0 #Y 2007 #X  "
          "#F "));

    f.reoccurring = true;
    f.repeat = u("each monday");
    f.kind = u("w");
    f.pm = false;
    const QString line = ReminderLine::build(f, u("04"));
    EXPECT_TRUE(line.endsWith(u("#S 1 #T regular #O 1 #Y 2007 #X each monday #F w"))) << line.toStdString();
}

// Text that once took over other fields or split the line; each must come back as typed, and the
// fields after it must stay what they were.
TEST(ReminderLine, UserTextRoundTripsThroughTheFileAndKeepsTheOtherFields)
{
    // The messages hold text that means something in the file: tags, line ends, backslashes and
    // the underscore forms. If the one with "#R 12 #D 1999-01-01" were stored as typed, its rank
    // or date could be read in place of the real one.
    struct Case {
        const char* message;
    } cases[] = {
        { "Fix #Fence everyday" },
        { "price 5 \xc2\xb6 10" },
        { "_chr_300" },
        { "_chr_65 and more" },
        { "first line\r\nsecond line\nthird\rfourth" },
        { "\xc2\xa7 section" },
        { "_" },
        { "__" },
        { "_T" },
        { "C:\\temp\\new \\h #R 12 #D 1999-01-01 1:00:00 AM" },
        { "#" },
        { "trailing backslash \\" },
    };
    TempProgramFolder folder;
    RecordingUiPort ui;
    FakeClock clock(QDateTime(QDate(2025, 3, 12), QTime(15, 47), QTimeZone("Europe/Berlin")));
    CreateUser(quietNewUser());
    LoaderReminders(); // as at every start, before anything saves the list
    QStringList written;
    for (const Case& c : cases) {
        ReminderLine::Fields f;
        f.month = u("March");
        f.year = u("2025");
        f.day = u("20");
        f.hour = u("7");
        f.minute = u("05");
        f.message = u(c.message);
        f.reoccurring = true;
        f.repeat = u("everyday");
        f.kind = u("x");
        written.append(ReminderLine::build(f, u("03")));
    }
    AppState::instance().AlSetRem = written;
    SaveChanges();
    AppState::instance().AlSetRem.clear();

    const ReminderLoad load = LoaderReminders();
    // A message that broke its line in two would raise this count. The loop pairs back[i] with
    // cases[i], so it must not start on a list of another length.
    ASSERT_EQ(load.lines, int(std::size(cases)));
    const QStringList& back = AppState::instance().AlSetRem;
    for (qsizetype i = 0; i < back.size(); ++i) {
        SCOPED_TRACE(cases[i].message);
        EXPECT_EQ(ReminderLine::field(u("L"), back[i]), u(cases[i].message));
        EXPECT_EQ(Contenu(u("F"), back[i]), u("x"));
        EXPECT_EQ(ReminderLine::field(u("X"), back[i]), u("everyday"));
        EXPECT_EQ(Contenu(u("D"), back[i]), u("2025-03-20 7:05:00 AM"));
        EXPECT_EQ(Contenu(u("T"), back[i]), u("regular"));
        // Still an everyday reminder: due tomorrow at 7:05, not a one-time reminder in the past.
        EXPECT_EQ(EstimerRem(back[i], clock.now()), 15 * 60 + 18);
    }
    // The sorted list's key is read from the rank suffix, not from the message.
    for (const QString& item : AppState::instance().AlSetSort)
        EXPECT_EQ(sortKey(item), 15 * 60 + 18);
}

TEST(ReminderLine, LinesWrittenWithoutEscapesReadAsBefore)
{
    const QString old
        = u("#M April #D 2007-04-28 9:00:00 PM #L Mark's party_2 (10% off) #H 9 #S 00 #S 0 #T extreme "
            "#O 0 #Y 2007 #X  #F ");
    EXPECT_EQ(ReminderLine::field(u("L"), old), u("Mark's party_2 (10% off)"));
    EXPECT_EQ(ReminderLine::field(u("T"), old), u("extreme"));
    // A backslash pair that is no known escape stays as it is, so text stored without escaping
    // keeps its backslashes.
    EXPECT_EQ(ReminderLine::unescapeText(u("a \\q b")), u("a \\q b"));
}

TEST(ReminderLine, DueValuesParseOnlyRealDatesAndTimes)
{
    // Refused input gives an invalid QDateTime, which compares equal to the empty one in the
    // table. UTC only carries the wall-clock reading here, so no value falls into a clock change.
    // Twelve is the special hour: 12:00 AM is 0:00, while 12:30 PM stays 12:30.
    struct Case {
        const char* text;
        QDateTime expected;
    } cases[] = {
        { "2007-04-28 9:00:00 PM", QDateTime(QDate(2007, 4, 28), QTime(21, 0), Qt::UTC) },
        { "2025-04-1 9:5:00 PM", QDateTime(QDate(2025, 4, 1), QTime(21, 5), Qt::UTC) },
        { "2025-04-01 12:00:00 AM", QDateTime(QDate(2025, 4, 1), QTime(0, 0), Qt::UTC) },
        { "2025-04-01 12:30:00 PM", QDateTime(QDate(2025, 4, 1), QTime(12, 30), Qt::UTC) },
        { "2024-02-29 6:00:00 am", QDateTime(QDate(2024, 2, 29), QTime(6, 0), Qt::UTC) },
        { "2025-06-31 10:00:00 AM", {} },
        { "2025-02-29 10:00:00 AM", {} },
        { "-03-12 10:00:00 AM", {} },
        { "2025-03-12 9.30:00:00 PM", {} },
        { "2025-03-12 13:00:00 PM", {} },
        { "2025-03-12 10:-5:00 AM", {} },
        { "2025-03-12 10:60:00 AM", {} },
        { "2025-03-12", {} },
        { "", {} },
        { "2025-03-12 10:00:00 AM trailing", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReminderLine::parseDue(u(c.text)), c.expected);
    }
    const QDateTime t(QDate(2025, 4, 1), QTime(21, 5, 7), Qt::UTC);
    // The day is written without a leading zero, minutes and seconds with two digits; parseDue has
    // to take this form as well as the padded one.
    EXPECT_EQ(ReminderLine::formatDue(t), u("2025-04-1 9:05:07 PM"));
    EXPECT_EQ(ReminderLine::parseDue(ReminderLine::formatDue(t)), t);
}

TEST(ReminderLine, SmallHelpers)
{
    EXPECT_EQ(TrimRank(u("#D x #F x#R 1440")), u("#D x #F x"));
    EXPECT_EQ(TrimRank(u("  no rank  ")), u("  no rank  "));
    EXPECT_EQ(TimePart(u("2025-03-12 9:00:00 PM")), u("9:00:00 PM"));
    EXPECT_EQ(TimePart(u("2025-03-12 9")), QString());
    EXPECT_EQ(TimePart(u("nodate")), QString());
    // Counts from Sunday as 1 to Saturday as 7, unlike QDate::dayOfWeek, where Monday is 1; 0
    // means no weekday.
    EXPECT_EQ(WDToNo(u("Sunday")), 1);
    EXPECT_EQ(WDToNo(u("saturday")), 7);
    EXPECT_EQ(WDToNo(u("someday")), 0);
    EXPECT_EQ(hourAMPM(QTime(9, 15)), 9);
    EXPECT_EQ(hourAMPM(QTime(21, 15)), 9);
    EXPECT_EQ(hourAMPM(QTime(0, 5)), 12);
    EXPECT_EQ(hourAMPM(QTime(12, 5)), 12);
    EXPECT_EQ(FixedDigits(2, u("5")), u("05"));
    EXPECT_EQ(FixedDigits(2, u("45")), u("45"));
    EXPECT_EQ(FixedDigits(2, u(" 123")), u(" 123"));
    EXPECT_EQ(ReminderTextuel(reminder(u("2007-05-02 10:15:00 AM"), u("Dentist #2"))),
        u("Dentist #2 (2007-05-02 10:15:00 AM)"));
    // With two #D fields the first one is shown, and the message loses its outer blanks.
    EXPECT_EQ(
        ReminderTextuel(u("#D 2025-03-12 6:47:00 PM #M April #D 2007-05-02 10:15:00 AM #L  Dentist  #H 9")),
        u("Dentist (2025-03-12 6:47:00 PM)"));
}

}
