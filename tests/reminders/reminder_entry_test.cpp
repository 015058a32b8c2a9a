/*
 * Checks the path from entered reminder fields to a stored line. The first two tests work on plain
 * values: checkReminderFields returns either an error or a finished line, which is then read back
 * with Contenu and EstimerRem. The last test runs the whole chain on the shared AppState, from a
 * typed sentence through Analang, the check, addReminder, the file and LoaderReminders, so it
 * needs the fixture's folder and clock.
 */
#include "reminder_fixture.h"

#include "core/tagged_line.h"
#include "reminders/reminder_entry.h"
#include "reminders/reminder_parser.h"
#include "reminders/vocabulary.h"

namespace {

// Leaves pm and the repeat fields at their defaults and gives a message that is never blank, so a
// refusal in the table can only come from the five values passed in.
ReminderLine::Fields fields(
    const char* year, const char* month, const char* day, const char* hour, const char* minute)
{
    ReminderLine::Fields f;
    f.year = u(year);
    f.month = u(month);
    f.day = u(day);
    f.hour = u(hour);
    f.minute = u(minute);
    f.message = u("Dentist");
    return f;
}

TEST(ReminderEntry, RefusesFieldsThatCouldNeverRing)
{
    const Vocabulary vocab = Vocabulary::builtIn();
    const QDateTime now(QDate(2025, 3, 12), QTime(15, 47), QTimeZone("Europe/Berlin"));
    // The error tells the kinds of refusal apart: "9a" is refused for its characters, while "-1",
    // "9.30" and 13 get past that and fail as values. A month the vocabulary does not know is a
    // bad value too, and a blank hour or minute gives the no-time message, even beside
    // placeholders.
    struct Case {
        ReminderLine::Fields f;
        QString error;
    } cases[] = {
        { fields("2025", "April", "28", "9", "00"), QString() },
        { fields("2025", "april", " 1", "12", "05"), QString() },
        { fields("-", "-", "-", "3", "47"), QString() },
        { fields("2024", "February", "29", "9", "00"), QString() },
        { fields("2025", "April", "28", "13", "00"), kBadValuesMessage },
        { fields("2025", "April", "28", "9a", "00"), kIllegalCharactersMessage },
        { fields("2025", "April", "28", "-1", "00"), kBadValuesMessage },
        { fields("2025", "April", "28", "9", "-5"), kBadValuesMessage },
        { fields("2025", "April", "28", "9.30", "00"), kBadValuesMessage },
        { fields("2025", "April", "28.5", "9", "00"), kBadValuesMessage },
        { fields("2025", "April", "0", "9", "00"), kBadValuesMessage },
        { fields("2025", "April", "32", "9", "00"), kBadValuesMessage },
        { fields("2025", "June", "31", "10", "00"), kBadValuesMessage },
        { fields("2025", "February", "29", "10", "00"), kBadValuesMessage },
        { fields("", "April", "28", "9", "00"), kBadValuesMessage },
        { fields("2025", "Avril", "28", "9", "00"), kBadValuesMessage },
        { fields("2025", "April", "28", "9", "60"), kBadValuesMessage },
        { fields("2025", "April", "28", "", "00"), kNoTimeMessage },
        { fields("2025", "April", "28", "9", ""), kNoTimeMessage },
        { fields("-", "-", "-", " ", " "), kNoTimeMessage },
        { fields("two", "April", "28", "9", "00"), kIllegalCharactersMessage },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(
            c.f.year + u("|") + c.f.month + u("|") + c.f.day + u("|") + c.f.hour + u(":") + c.f.minute)
                         .toStdString());
        const ReminderEntry e = checkReminderFields(c.f, vocab, now);
        EXPECT_EQ(e.error, c.error);
        EXPECT_EQ(e.line.isEmpty(), !c.error.isEmpty());
        if (!e.line.isEmpty()) {
            // Passed times are accepted: 3:47 AM today lies 720 minutes before 15:47. Only
            // kNoDueTime would mean a line that can never ring.
            EXPECT_NE(EstimerRem(e.line, now), kNoDueTime) << e.line.toStdString();
        }
    }
    // Placeholders become today, and stay so when the check fails.
    EXPECT_EQ(checkReminderFields(fields("-", "-", "-", "13", "00"), vocab, now).fields.day, u("12"));
    const ReminderEntry today = checkReminderFields(fields("-", "-", "-", "3", "47"), vocab, now);
    EXPECT_EQ(Contenu(u("D"), today.line), u("2025-03-12 3:47:00 AM"));
    EXPECT_EQ(Contenu(u("M"), today.line), u("March"));
}

TEST(ReminderEntry, RepeatKindsDispatchTheirFields)
{
    const Vocabulary vocab = Vocabulary::builtIn();
    const QDateTime now(QDate(2025, 3, 12), QTime(15, 5), QTimeZone("Europe/Berlin"));
    struct Case {
        const char* repeat;
        const char* year;
        const char* month;
        const char* day;
    } cases[] = {
        { "everyday", "-", "-", "-" },
        { "each month", "-", "-", "12" },
        { "each year", "-", "March", "12" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.repeat);
        ReminderLine::Fields f;
        f.repeat = u(c.repeat);
        // Takes hour, minute and half of the day from now: 15:05 becomes 3, 5 and pm. It sets only
        // the date parts the repeat kind needs and leaves "-" in the others, which
        // checkReminderFields turns into today, so all three kinds end with the same due date.
        DispatchRemType(f, now, vocab);
        EXPECT_TRUE(f.reoccurring);
        EXPECT_EQ(f.year, u(c.year));
        EXPECT_EQ(f.month, u(c.month));
        EXPECT_EQ(f.day, u(c.day));
        EXPECT_EQ(f.hour, u("3"));
        EXPECT_EQ(f.minute, u("5"));
        EXPECT_TRUE(f.pm);
        const ReminderEntry e = checkReminderFields(f, vocab, now);
        ASSERT_TRUE(e.error.isEmpty());
        EXPECT_TRUE(e.line.contains(u("#D 2025-03-12 3:5:00 PM"))) << e.line.toStdString();
        EXPECT_TRUE(e.line.endsWith(u(" #X ") + u(c.repeat) + u(" #F x")));
    }
}

class ReminderOk : public ReminderProgram { };

TEST_F(ReminderOk, AnAcceptedReminderIsListedSortedAndSaved)
{
    const Vocabulary vocab = Vocabulary::load(folder.file(u("datalang.txt")));
    const ParsedReminder p
        = Analang(u("Remind me on April 28 at 9pm for Mark's #Fence party"), vocab, clock.now());
    const ReminderEntry e = checkReminderFields(p.fields, vocab, clock.now());
    ASSERT_TRUE(e.error.isEmpty());
    addReminder(e.line);
    EXPECT_EQ(state().AlSetRem, QStringList { e.line });
    ASSERT_EQ(state().AlSetSort.size(), 1);
    EXPECT_EQ(fileLines(), QStringList { e.line });
    // With the list emptied, what is found after the load can only have come from the file.
    state().AlSetRem.clear();
    LoaderReminders();
    ASSERT_EQ(state().AlSetRem.size(), 1);
    EXPECT_EQ(ReminderLine::field(u("L"), state().AlSetRem.first()),
        u("Remind me on April 28 at 9pm for Mark's #Fence party"));
    // 47 days from March 12 to April 28, plus 313 minutes from 15:47 to 21:00. Summer time starts
    // in between, but the count goes by wall-clock readings.
    EXPECT_EQ(EstimerRem(state().AlSetRem.first(), clock.now()), 47 * 1440 + 313);
}

}
