/*
 * Reads typed English sentences with Analang at fixed moments and compares the sentence told back,
 * the date and time fields and the repeat with tables of expected text. Several tests then pass
 * the fields to checkReminderFields, and the line it builds to EstimerRem, so a reading must also
 * survive being stored and timed. The current moment is passed in with the Europe/Berlin zone,
 * which keeps the results independent of the machine's clock and zone. The last tests turn to the
 * vocabulary: how its text is split, which lists it fills, and what remains usable when its file
 * is missing or damaged.
 */
#include "reminder_fixture.h"

#include "reminders/reminder_entry.h"
#include "reminders/reminder_parser.h"
#include "reminders/vocabulary.h"

namespace {

// Loads the vocabulary from the source tree, so the sentence tests run against the real word list.
// EXPECT_TRUE is used because the ASSERT macros need a function returning void; after a load error
// the test goes on with whatever load returned.
Vocabulary suppliedVocabulary()
{
    QString error;
    Vocabulary v = Vocabulary::load(QStringLiteral(SOLVANE_SOURCE_DIR "/data/datalang.txt"), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return v;
}

// "<year> <month> <day> <hour>:<minute> AM|PM" of the fields.
QString when(const ReminderLine::Fields& f)
{
    // The separators are written even around empty fields. A date without a time therefore comes
    // out as "2025 March 12 : AM", and the " : " in it is what expectUnderstood looks for. Such a
    // row also requires pm to be false.
    return f.year + u(" ") + f.month + u(" ") + f.day + u(" ") + f.hour + u(":") + f.minute
        + (f.pm ? u(" PM") : u(" AM"));
}

// One table row, filled by position, so the order of the members must match the order in the
// tables. An empty repeat means a one-time reminder.
struct Sentence {
    const char* typed;
    const char* understood; // after "Alert me with the "
    const char* when; // no time: " : AM"
    const char* priority;
    const char* repeat;
};

// Reads each sentence at Wednesday 12 March 2025, 3:47 PM: what was understood, the fields, and
// that OK stores a reminder that rings at its time (or asks for the time when none was given).
template <size_t N> void expectUnderstood(const Sentence (&cases)[N])
{
    const Vocabulary vocab = suppliedVocabulary();
    // The 20 seconds are deliberate input: expected times carry whole minutes, so "in 3 hours" has
    // to give 6:47 PM even though the moment is 15:47:20.
    const QDateTime now(QDate(2025, 3, 12), QTime(15, 47, 20), QTimeZone("Europe/Berlin"));
    for (const Sentence& c : cases) {
        SCOPED_TRACE(c.typed);
        const ParsedReminder p = Analang(u(c.typed), vocab, now);
        // The told-back sentence ends in one space, so the expected text adds it here and the
        // tables leave it out.
        EXPECT_EQ(p.sentence, u("Alert me with the ") + u(c.understood) + u(" "));
        EXPECT_EQ(when(p.fields), u(c.when));
        EXPECT_EQ(p.fields.priority, u(c.priority));
        EXPECT_EQ(p.fields.repeat, u(c.repeat));
        // The flag and the text must agree: a reminder is marked as reoccurring exactly when it
        // has a repeat text.
        EXPECT_EQ(p.fields.reoccurring, !p.fields.repeat.isEmpty());
        // The message is the whole typed sentence with a space on either side; the words read as
        // date or time are not cut out of it.
        EXPECT_EQ(p.fields.message, u(" ") + u(c.typed) + u(" "));
        const ReminderEntry e = checkReminderFields(p.fields, vocab, now);
        // Rows without a time end here. They must be refused with kNoTimeMessage and leave no
        // line, so there is nothing for EstimerRem to measure.
        if (u(c.when).contains(u(" : "))) {
            EXPECT_EQ(e.error, kNoTimeMessage);
            EXPECT_TRUE(e.line.isEmpty());
            continue;
        }
        // What it understood can be stored, and rings at its time, not at once.
        ASSERT_TRUE(e.error.isEmpty()) << e.error.toStdString();
        // A refused entry has already left the function through the ASSERT above, which also skips
        // the remaining rows. Zero minutes must be accepted: "Stretch everyday" takes the current
        // time, 3:47 PM, and is due in this very minute. kNoDueTime is excluded by name because
        // the range test alone does not show that it is rejected.
        const qint64 m = EstimerRem(e.line, now);
        EXPECT_TRUE(m >= 0 && m != kNoDueTime) << m;
    }
}

// A time without a date means its next occurrence: at 15:47, "at 9am" goes to 13 March while "at
// 9pm" stays on the 12th. Dates roll forward the same way, so "the 3rd" becomes 3 April and
// "January 5" falls in 2026. "On wednesday at 9am", read on a Wednesday afternoon, gives the 19th.
// Hours without am or pm follow the 24-hour clock: 10 is 10:00 AM the next day, 17 is 5:00 PM
// today.
TEST(Analang, SentencesGiveTheReminderAPersonExpects)
{
    // A "-" marks a date part that the repeat leaves open: a weekly one opens all three, "every
    // month" on the 15th keeps the day, "every year" keeps month and day. Repeats without a time
    // take the current one instead of asking for it. Other rows hold words that must not be read
    // as dates or times: "may" as a verb, "3 apples", "2024 taxes", and "Tomorrow" in quotes.
    const Sentence cases[] = {
        { "Remind me on April 28 at 9pm for Mark's brithday party",
            "regular alarm on the 28th of April at 9pm", "2025 April 28 9:00 PM", "regular", "" },
        { "at 9pm on the 28th", "regular alarm on the 28th at 9pm", "2025 March 28 9:00 PM", "regular", "" },
        { "On weekdays at 10pm, remind me to watch the news", "regular alarm each weekday at 10pm",
            "- - - 10:00 PM", "regular", "each weekday" },
        { "On weekdays at 10pm remind me to watch the news", "regular alarm each weekday at 10pm",
            "- - - 10:00 PM", "regular", "each weekday" },
        { "Remind me at 9 am to call mom", "regular alarm at 9 am", "2025 March 13 9:00 AM", "regular", "" },
        { "Remind me at 9am to call mom", "regular alarm at 9am", "2025 March 13 9:00 AM", "regular", "" },
        { "Call at 9 p.m. tonight", "regular alarm at 9 p.m", "2025 March 12 9:00 PM", "regular", "" },
        { "Call the dentist tomorrow at 10:30am", "regular alarm tomorrow at 10:30am",
            "2025 March 13 10:30 AM", "regular", "" },
        { "Remind me in 3 hours to take the pills", "regular alarm in 3 hours", "2025 March 12 6:47 PM",
            "regular", "" },
        { "Remind me in an hour to take the pills", "regular alarm in 1 hour", "2025 March 12 4:47 PM",
            "regular", "" },
        { "Remind me in a week", "regular alarm in 1 week", "2025 March 19 3:47 PM", "regular", "" },
        { "Remind me in 3 hours 20 minutes", "regular alarm in 3 hours 20 minutes", "2025 March 12 7:07 PM",
            "regular", "" },
        { "Remind me   in 3 hours", "regular alarm in 3 hours", "2025 March 12 6:47 PM", "regular", "" },
        { "In 90 minutes check the oven", "regular alarm in 90 minutes", "2025 March 12 5:17 PM", "regular",
            "" },
        { "Remind me in 2 days at 9am", "regular alarm in 2 days at 9am", "2025 March 14 9:00 AM", "regular",
            "" },
        { "Remind me tomorrow", "regular alarm tomorrow", "2025 March 13 3:47 PM", "regular", "" },
        { "Pay rent on the 1st of April", "regular alarm on the 1st of April (no time understood)",
            "2025 April 1 : AM", "regular", "" },
        { "Pay rent on the 3rd", "regular alarm on the 3rd (no time understood)", "2025 April 3 : AM",
            "regular", "" },
        { "Remind me that I may need an umbrella at 8am", "regular alarm at 8am", "2025 March 13 8:00 AM",
            "regular", "" },
        { "On March 20 at 8am", "regular alarm on the 20th of March at 8am", "2025 March 20 8:00 AM",
            "regular", "" },
        { "Dinner on January 5", "regular alarm on the 5th of January (no time understood)",
            "2026 January 5 : AM", "regular", "" },
        { "Every day at 7am stretch", "regular alarm everyday at 7am", "- - - 7:00 AM", "regular",
            "everyday" },
        { "Stretch everyday", "regular alarm everyday", "- - - 3:47 PM", "regular", "everyday" },
        { "Every Monday at 8:30am team meeting", "regular alarm each monday at 8:30am", "- - - 8:30 AM",
            "regular", "each monday" },
        { "Each wednesday at 2pm piano lesson", "regular alarm each wednesday at 2pm", "- - - 2:00 PM",
            "regular", "each wednesday" },
        { "Every year on April 28 Mark's birthday", "regular alarm each year on the 28th of April",
            "- April 28 3:47 PM", "regular", "each year" },
        { "Remind me on the 15th at 2pm every month", "regular alarm each month on the 15th at 2pm",
            "- - 15 2:00 PM", "regular", "each month" },
        { "Weekly status report at 9am", "regular alarm every week at 9am", "- - - 9:00 AM", "regular",
            "every week" },
        { "On friday at 5pm submit the report", "regular alarm this friday at 5pm", "2025 March 14 5:00 PM",
            "regular", "" },
        { "On wednesday at 9am call the bank", "regular alarm this wednesday at 9am", "2025 March 19 9:00 AM",
            "regular", "" },
        { "Urgent pick up the kids at 4:15pm", "extreme alarm at 4:15pm", "2025 March 12 4:15 PM", "extreme",
            "" },
        { "Urgent: pick up the kids at 4:15pm", "extreme alarm at 4:15pm", "2025 March 12 4:15 PM", "extreme",
            "" },
        { "Quiet reminder to stretch at 11pm", "silent alarm at 11pm", "2025 March 12 11:00 PM", "silent",
            "" },
        { "Remind me at 21h", "regular alarm at 21h", "2025 March 12 9:00 PM", "regular", "" },
        { "Remind me at 10:30 to call Bob", "regular alarm at 10:30", "2025 March 13 10:30 AM", "regular",
            "" },
        { "Remind me at 10 to call Bob", "regular alarm at 10", "2025 March 13 10:00 AM", "regular", "" },
        { "Remind me at 17 to call Bob", "regular alarm at 17", "2025 March 12 5:00 PM", "regular", "" },
        { "Remind me at 18:45 to call Bob", "regular alarm at 18:45", "2025 March 12 6:45 PM", "regular",
            "" },
        { "Remind me at 9.30pm", "regular alarm at 9.30pm", "2025 March 12 9:30 PM", "regular", "" },
        { "Lunch at noon", "regular alarm at noon", "2025 March 13 12:00 PM", "regular", "" },
        { "Remind me at 9am to buy 3 apples", "regular alarm at 9am", "2025 March 13 9:00 AM", "regular",
            "" },
        { "Remind me at 6pm to file the 2024 taxes", "regular alarm at 6pm", "2025 March 12 6:00 PM",
            "regular", "" },
        { "Remind me on April 28 2026 at 9am", "regular alarm on the 28th of April 2026 at 9am",
            "2026 April 28 9:00 AM", "regular", "" },
        { "Dinner on the 28th of April, 2026", "regular alarm on the 28th of April 2026 (no time understood)",
            "2026 April 28 : AM", "regular", "" },
        { "Mother's Day brunch at 11am", "regular alarm at 11am", "2025 March 13 11:00 AM", "regular", "" },
        { "\"Tomorrow\" is a song at 5pm", "regular alarm at 5pm", "2025 March 12 5:00 PM", "regular", "" },
        { "", "regular alarm (no time understood)", "2025 March 12 : AM", "regular", "" },
    };
    // Every row here goes through the storing check too, so a new row needs a time that is still
    // to come, a repeat, or the " : AM" form.
    expectUnderstood(cases);
}

// The minutes after a colon get a "0" before a single digit, a colon with none after it reads as
// the full hour, and counts may have a fraction. A sentence from which no time was read says so
// and leaves the time to be typed, whatever else it gave.
TEST(Analang, TypedTimesAreKeptAndASentenceWithoutOneSaysSo)
{
    // Fractions are carried into the smaller unit. 2.5 days is 60 hours, from 12 March 3:47 PM to
    // 15 March 3:47 AM; 1.5 months is one month to 12 April and 15 days more, 27 April; 1.5 years
    // is a year and six months. 2.5 minutes ends at 3:50 PM. A dot in a clock time needs two
    // digits after it: "9.30pm" in the table above is a time, "at 9.5" is not. "9:60" and "9:555"
    // are no times either.
    const Sentence cases[] = {
        { "at 9:5", "regular alarm at 9:5", "2025 March 13 9:05 AM", "regular", "" },
        { "Call mom at 9:5, then the bank", "regular alarm at 9:5", "2025 March 13 9:05 AM", "regular", "" },
        { "at 9:5pm", "regular alarm at 9:5pm", "2025 March 12 9:05 PM", "regular", "" },
        { "at 9:5 pm", "regular alarm at 9:5 pm", "2025 March 12 9:05 PM", "regular", "" },
        { "at 12:5am", "regular alarm at 12:5am", "2025 March 13 12:05 AM", "regular", "" },
        { "at 18:7", "regular alarm at 18:7", "2025 March 12 6:07 PM", "regular", "" },
        { "at 9:", "regular alarm at 9", "2025 March 13 9:00 AM", "regular", "" },
        { "at 9:pm", "regular alarm at 9:pm", "2025 March 12 9:00 PM", "regular", "" },
        { "tomorrow at 7:am", "regular alarm tomorrow at 7:am", "2025 March 13 7:00 AM", "regular", "" },
        { "at 10:30pm", "regular alarm at 10:30pm", "2025 March 12 10:30 PM", "regular", "" },
        { "at 10:30 pm", "regular alarm at 10:30 pm", "2025 March 12 10:30 PM", "regular", "" },
        { "Each monday at 8:5am", "regular alarm each monday at 8:5am", "- - - 8:05 AM", "regular",
            "each monday" },
        { "in 1.5 hours", "regular alarm in 1.5 hours", "2025 March 12 5:17 PM", "regular", "" },
        { "in 1.25 hours", "regular alarm in 1.25 hours", "2025 March 12 5:02 PM", "regular", "" },
        { "in 2.5 minutes", "regular alarm in 2.5 minutes", "2025 March 12 3:50 PM", "regular", "" },
        { "in 2.5 days", "regular alarm in 2.5 days", "2025 March 15 3:47 AM", "regular", "" },
        { "in 1.5 weeks", "regular alarm in 1.5 weeks", "2025 March 23 3:47 AM", "regular", "" },
        { "in 1.5 months", "regular alarm in 1.5 months", "2025 April 27 3:47 PM", "regular", "" },
        { "in 1.5 years", "regular alarm in 1.5 years", "2026 September 12 3:47 PM", "regular", "" },
        { "in 2.5 days at 9am", "regular alarm in 2.5 days at 9am", "2025 March 15 9:00 AM", "regular", "" },
        // Nothing that gives a time: said, and the time boxes are left for the user.
        { "Call mom", "regular alarm (no time understood)", "2025 March 12 : AM", "regular", "" },
        { "Urgent call mom", "extreme alarm (no time understood)", "2025 March 12 : AM", "extreme", "" },
        { "on the 12th", "regular alarm on the 12th (no time understood)", "2025 March 12 : AM", "regular",
            "" },
        { "On wednesday call the bank", "regular alarm this wednesday (no time understood)",
            "2025 March 12 : AM", "regular", "" },
        { "Today the standup", "regular alarm (no time understood)", "2025 March 12 : AM", "regular", "" },
        { "at 9.5", "regular alarm (no time understood)", "2025 March 12 : AM", "regular", "" },
        { "at 9:60", "regular alarm (no time understood)", "2025 March 12 : AM", "regular", "" },
        { "at 9:555", "regular alarm (no time understood)", "2025 March 12 : AM", "regular", "" },
    };
    // The rows marked "no time understood" take the early branch, which also proves that OK would
    // ask for the time rather than store the reminder.
    expectUnderstood(cases);
}

// The word "Today" switches off the move to the next day. At 15:47, 9am stays on 12 March although
// it has gone by; the same sentence without the word gives 13 March.
TEST(Analang, TodayKeepsAPassedTimeOnToday)
{
    const Vocabulary vocab = suppliedVocabulary();
    const QDateTime now(QDate(2025, 3, 12), QTime(15, 47), QTimeZone("Europe/Berlin"));
    EXPECT_EQ(when(Analang(u("Today at 9am the standup"), vocab, now).fields), u("2025 March 12 9:00 AM"));
    EXPECT_EQ(when(Analang(u("At 9am the standup"), vocab, now).fields), u("2025 March 13 9:00 AM"));
}

TEST(Analang, KindCodesAndTheLineOfARepeatingReminder)
{
    const Vocabulary vocab = suppliedVocabulary();
    const QDateTime now(QDate(2025, 3, 12), QTime(15, 47), QTimeZone("Europe/Berlin"));
    // The minutes count from Wednesday 15:47. Monday 8:30 is four days to Sunday 15:47 plus 16
    // hours 43 minutes; 10 PM is 6 hours 13 minutes away, 373. A repeat due in the current minute
    // gives 0. Wednesday 2pm has passed earlier the same day, and that gives kPeriodPassed, not
    // the wait until next week.
    struct Case {
        const char* typed;
        const char* kind;
        qint64 minutes;
    } cases[] = {
        { "Every Monday at 8:30am team meeting", "w", 4 * 1440 + 16 * 60 + 43 },
        { "On weekdays at 10pm, remind me to watch the news", "x", 373 },
        { "Stretch everyday", "x", 0 },
        { "Weekly status report at 4pm", "x", 13 },
        { "Each wednesday at 2pm piano lesson", "w", kPeriodPassed },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The kind is read from the checked entry, and the same entry's line is then timed, so
        // both results belong to one reminder.
        const ReminderEntry e = checkReminderFields(Analang(u(c.typed), vocab, now).fields, vocab, now);
        ASSERT_TRUE(e.error.isEmpty());
        EXPECT_EQ(e.fields.kind, u(c.kind));
        EXPECT_EQ(EstimerRem(e.line, now), c.minutes);
    }
}

// Hours and minutes are counted as elapsed time, days and months by the calendar. On 30 March 2025
// Berlin clocks jump from 2:00 to 3:00, so an hour after 1:30 is 3:30. On 26 October they go back
// from 3:00 to 2:00, so 90 minutes after 1:45 is 2:15. Two days across the March change still end
// at 9:15, although just 47 hours pass.
TEST(Analang, HoursPassAcrossASummerTimeChangeAndDaysKeepTheTimeOfDay)
{
    const Vocabulary vocab = suppliedVocabulary();
    const QTimeZone berlin("Europe/Berlin");
    // Each row brings its own moment. The last two cover calendar edges: a month after 31 January
    // stops at 28 February, and tomorrow on 31 December moves the year as well.
    struct Case {
        const char* typed;
        QDateTime now;
        const char* when;
    } cases[] = {
        { "in 1 hour", QDateTime(QDate(2025, 3, 30), QTime(1, 30), berlin), "2025 March 30 3:30 AM" },
        { "in 90 minutes", QDateTime(QDate(2025, 10, 26), QTime(1, 45), berlin), "2025 October 26 2:15 AM" },
        { "in 2 days", QDateTime(QDate(2025, 3, 29), QTime(9, 15), berlin), "2025 March 31 9:15 AM" },
        { "in 1 month", QDateTime(QDate(2025, 1, 31), QTime(9, 15), berlin), "2025 February 28 9:15 AM" },
        { "tomorrow", QDateTime(QDate(2024, 12, 31), QTime(23, 59), berlin), "2025 January 1 11:59 PM" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(when(Analang(u(c.typed), vocab, c.now).fields), u(c.when));
    }
}

TEST(Analang, OnlyTheFirstHundredWordsCountAndAnyTextIsSafe)
{
    const Vocabulary vocab = suppliedVocabulary();
    const QDateTime now(QDate(2025, 3, 12), QTime(15, 47), QTimeZone("Europe/Berlin"));
    QString text;
    // One hundred filler words push "at" and "9pm" to places 101 and 102, beyond what is read.
    for (int i = 0; i < 100; ++i)
        text += u("word ");
    EXPECT_EQ(Analang(text + u("at 9pm"), vocab, now).sentence,
        u("Alert me with the regular alarm (no time understood) "));
    // With the time in front, the same long text still gives hour 9: the surplus words are ignored
    // and do not spoil the reading.
    EXPECT_EQ(Analang(u("at 9pm ") + text, vocab, now).fields.hour, u("9"));

    // The first text is split into two literals because a hex escape takes in every hex digit that
    // follows it; joined, the "9" would become part of the escape before it.
    for (const char* odd : { "\xe5\x8d\x88\xe5\x89\x8d"
                             "9\xe6\x99\x82 \xd9\x85\xd8\xb3\xd8\xa7\xd8\xa1",
             "99999999999999999999pm", "in 99999999999 hours", "at 99:99pm", "on the 0th",
             "# \xc2\xb6 _chr_300 \\", ",,, ... !!!" }) {
        SCOPED_TRACE(odd);
        const ParsedReminder p = Analang(u(odd), vocab, now);
        // No particular reading is demanded of these texts, just a told-back sentence with the
        // usual start. Being refused by checkReminderFields is an accepted outcome.
        EXPECT_TRUE(p.sentence.startsWith(u("Alert me with the ")));
        const ReminderEntry e = checkReminderFields(p.fields, vocab, now);
        if (e.error.isEmpty()) {
            // When such a text is stored, its message must come back whole from the L field, apart
            // from the outer spaces. One of the texts contains "#", the character that also opens
            // each tag in a stored line.
            EXPECT_EQ(ReminderLine::field(u("L"), e.line), p.fields.message.trimmed());
        }
    }
}

// Parts are counted from 1; 0 or a number past the end gives an empty text, and spaces around a
// part are dropped. Runs of spaces are the odd case: the rows fit each pair of spaces counting as
// one, in a single pass. Two spaces thus act as one separator, while three leave an empty second
// part and put "b" third.
TEST(Vocabulary, GetWordSepSplitsAsTheVocabularyIsWritten)
{
    struct Case {
        const char* text;
        const char* sep;
        int n;
        const char* expected;
    } cases[] = {
        { "a b", " ", 1, "a" },
        { "a b", " ", 2, "b" },
        { "a  b", " ", 2, "b" },
        { "a   b", " ", 2, "" },
        { "a   b", " ", 3, "b" },
        { "a    b", " ", 3, "b" },
        { "a b", " ", 3, "" },
        { "a b", " ", 0, "" },
        { "  a b  ", " ", 1, "a" },
        { "jan = January = m = january", "=", 2, "January" },
        { "jan = January = m = january", "=", 4, "january" },
        { "jan = January = m = january", "=", 5, "" },
        { "one", "=", 1, "one" },
        { "", "=", 1, "" },
    };
    for (const Case& c : cases) {
        // The number is added to the trace because several rows share the same text.
        SCOPED_TRACE(std::string(c.text) + " #" + std::to_string(c.n));
        EXPECT_EQ(GetWordSep(u(c.text), u(c.sep), c.n), u(c.expected));
    }
}

TEST(Vocabulary, TheSuppliedFileFillsTheListsInOrder)
{
    const Vocabulary v = suppliedVocabulary();
    // Whole lists are compared, so a missing, extra or moved entry in the data file fails here.
    EXPECT_EQ(v.months(), monthNames());
    EXPECT_EQ(v.repeats(), repeatTexts());
    // Lookup ignores case and leads from a variant to the standard text: "Weekdays" becomes "each
    // weekday".
    EXPECT_EQ(v.kindOf(u("Weekdays")).canonical, u("each weekday"));
    EXPECT_EQ(v.kindCode(u("each friday")), u("w"));
    EXPECT_EQ(v.kindCode(u("every week")), u("x"));
    EXPECT_EQ(v.kindCode(QString()), QString());
    EXPECT_EQ(v.kindOf(QString()).kind, QString());
    // A word the vocabulary does not know passes through clean unchanged.
    EXPECT_EQ(v.clean(u("unknownword")), u("unknownword"));
}

TEST(Vocabulary, AMissingOrDamagedFileIsSaidAndTheFieldsStillWork)
{
    TempProgramFolder folder;
    const QString path = folder.file(u("datalang.txt"));
    QFile original(QStringLiteral(SOLVANE_SOURCE_DIR "/data/datalang.txt"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray good = original.readAll();
    // The replacement works on a copy, because the intact bytes are needed again for the row that
    // is cut short.
    QByteArray swapped = good;
    swapped.replace("jan = January", "jan = Janvier");
    // Each row gives the file's bytes and a part of the error they must cause. Because empty bytes
    // stand for "write no file", the empty file is represented by a single line break.
    struct Case {
        const char* what;
        QByteArray bytes; // empty: no file
        const char* says;
    } cases[] = {
        { "missing", QByteArray(), "it is missing" },
        { "empty", QByteArray("\r\n"), "it ends at line 1" },
        { "a month renamed", swapped, "line 8 is not the month January" },
        { "cut short", good.left(good.indexOf("each month")), "line 23 is not a repeat text" },
        { "binary", QByteArray(4096, '\0'), "it ends at line 1" },
    };
    const QDateTime now(QDate(2025, 3, 12), QTime(15, 47), QTimeZone("Europe/Berlin"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file of the previous row is removed first; otherwise a row that writes nothing would
        // read the earlier one's bytes.
        QFile::remove(path);
        if (!c.bytes.isEmpty())
            folder.write(u("datalang.txt"), c.bytes);
        QString error;
        const Vocabulary v = Vocabulary::load(path, &error);
        // The error must give both the reason and the file name, since a user has to know which
        // file to restore.
        EXPECT_TRUE(error.contains(u(c.says))) << error.toStdString();
        EXPECT_TRUE(error.contains(u("datalang.txt")));
        // After any of these failures the lists are complete, not filled up to the damaged line,
        // so the choices in the fields do not depend on how far reading got.
        EXPECT_EQ(v.months(), monthNames());
        EXPECT_EQ(v.repeats(), repeatTexts());
        // The fields still make a reminder, and plain sentences are still read.
        const ParsedReminder p = Analang(u("On April 28 at 9pm each month"), v, now);
        // The repeat opens the year, but the month named in the sentence is kept, so this gives "-
        // April 28" and not "- - 28".
        EXPECT_EQ(when(p.fields), u("- April 28 9:00 PM"));
        EXPECT_TRUE(checkReminderFields(p.fields, v, now).error.isEmpty());
    }
}

}
