// The reminder sentence reader and the entry check, on any text at any moment.
#include "fuzz_support.h"

#include "core/number_text.h"
#include "reminders/reminder_entry.h"
#include "reminders/reminder_list.h"
#include "reminders/reminder_parser.h"
#include "reminders/vocabulary.h"

// Turns arbitrary text into a reminder with Analang, then passes the resulting fields to the entry
// check and inspects the line it builds. Both steps get the same vocabulary and the same moment,
// so they judge the text on equal terms. Refused entries are a normal outcome, and only accepted
// ones are examined further.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The vocabulary is loaded on the first input and kept for the later ones, which saves reading
    // the file each time. The environment variable, when set, takes precedence over the folder
    // built in.
    static const Vocabulary vocab = [] {
        const QByteArray dir = qgetenv("SOLVANE_DATA_DIR");
        return Vocabulary::load(
            QString::fromLocal8Bit(dir.isEmpty() ? QByteArray(SOLVANE_FUZZ_DATA_DIR) : dir)
            + QStringLiteral("/datalang.txt"));
    }();
    FuzzedDataProvider in(data, size);
    const bool utf16 = in.ConsumeBool();
    // Any moment from 1990 to 2090, to the minute.
    const qint64 minutes = in.ConsumeIntegralInRange<qint64>(0, 100LL * 366 * 1440);
    const QDateTime now = QDateTime(QDate(1990, 1, 1), QTime(0, 0), Qt::UTC).addSecs(minutes * 60);
    const QString text = Fuzz::text(in.ConsumeRemainingBytesAsString(), utf16);

    const ParsedReminder p = Analang(text, vocab, now);
    // This opening is required for any text, even an empty one or one that makes no sense as a
    // reminder.
    Fuzz::check(p.sentence.startsWith(QStringLiteral("Alert me with the ")), "the sentence's start",
        Fuzz::show(text));
    const ReminderEntry e = checkReminderFields(p.fields, vocab, now);
    if (e.error.isEmpty()) {
        // Outer blanks do not count as part of the message: "  tea " has to read back as "tea".
        Fuzz::check(
            ReminderLine::field(QStringLiteral("L"), e.line) == NumberText::trimBlanks(p.fields.message),
            "the message reads back as typed",
            Fuzz::difference(
                ReminderLine::field(QStringLiteral("L"), e.line), NumberText::trimBlanks(p.fields.message)));
        Fuzz::check(
            reminderTiming(e.line).due.isValid(), "an accepted reminder has a due time", Fuzz::show(e.line));
    }
    return 0;
}
