// Reminder lines as "reminders.txt" may hold them: the estimate, the due test, the sort and the
// loader; and the escape of user text.
#include "fuzz_support.h"

#include "core/app_state.h"
#include "reminders/reminder_line.h"
#include "reminders/reminder_list.h"

// Uses the same bytes twice, first as a single reminder line for the estimate and due test, then
// as a whole reminders file for the loader and the sort. A separate text goes through the escape
// and back. The loader leaves its lists in the shared AppState instance, so the checks on sorted
// items have to follow it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const bool utf16 = in.ConsumeBool();
    const qint64 minutes = in.ConsumeIntegralInRange<qint64>(0, 100LL * 366 * 1440);
    // The gap is in minutes and is subtracted from now below: 90 gives a moment an hour and a half
    // earlier, -300 one five hours later.
    const qint64 gap = in.ConsumeIntegralInRange<qint64>(-300, 5000);
    // UTC has no clock changes, so each count of minutes is one distinct, valid moment.
    const QDateTime now = QDateTime(QDate(1990, 1, 1), QTime(0, 0), Qt::UTC).addSecs(minutes * 60);
    const QString text = Fuzz::consumeText(in, utf16, 512);
    const std::string rest = in.ConsumeRemainingBytesAsString();
    const QString line = Fuzz::text(rest, utf16);

    const QString escaped = ReminderLine::escapeText(text);
    Fuzz::check(
        ReminderLine::unescapeText(escaped) == text, "escape round trip", Fuzz::difference(escaped, text));
    // These characters would end a field or a line, so a single one left in user text could cut
    // the stored reminder short.
    for (QChar ch : escaped) {
        Fuzz::check(ch != QLatin1Char('#') && ch != QChar(0x00B6) && ch != QChar(0x00A7)
                && ch != QLatin1Char('\r') && ch != QLatin1Char('\n'),
            "no terminator in escaped text", Fuzz::show(escaped));
    }
    Fuzz::check(!escaped.contains(QLatin1String("_chr_")), "no character escape in escaped text");

    const qint64 m = EstimerRem(line, now);
    reminderDue(line, now, now.addSecs(-gap * 60));
    // Most random lines hold no usable due value; only a valid one can be expected to survive
    // formatting and parsing.
    const QDateTime due = ReminderLine::parseDue(ReminderLine::field(QStringLiteral("D"), line));
    if (due.isValid())
        Fuzz::check(ReminderLine::parseDue(ReminderLine::formatDue(due)) == due, "due value round trip");
    (void)m;

    // The loader and the sort on the same bytes as a file.
    Fuzz::writeFile(
        Fuzz::file(QStringLiteral("reminders.txt")), QByteArray(rest.data(), qsizetype(rest.size())));
    const ReminderLoad load = LoaderReminders();
    const AppState& s = AppState::instance();
    Fuzz::check(
        s.AlSetSort.size() == s.AlSetRem.size() && load.lines == s.AlSetRem.size(), "one sorted item a line");
    // Starting at the lowest value lets the first item pass. Equal keys are allowed: 5, 5, 9
    // passes, while 5, 9, 5 fails at the third item.
    qint64 previous = std::numeric_limits<qint64>::min();
    for (const QString& item : s.AlSetSort) {
        const qint64 key = sortKey(item);
        Fuzz::check(key >= previous, "sorted by key", Fuzz::show(item));
        previous = key;
    }
    return 0;
}
