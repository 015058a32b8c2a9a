/*
 * Turns typed reminder fields into a stored line. checkReminderFields fills the "-" placeholders,
 * then tests the texts in stages; the first failing stage returns its own message with an empty
 * line. addReminder puts a line into the shared AppState list without checking it again.
 */
#include "reminders/reminder_entry.h"

#include "reminders/reminder_list.h"
#include "reminders/vocabulary.h"

#include "core/app_state.h"
#include "core/number_text.h"
#include "core/settings_store.h"

#include <QRegularExpression>

namespace {

// A number as the check sees it: optional sign, digits, one decimal point.
bool isNumberText(const QString& s)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    return number.match(s).hasMatch();
}

bool isPlainWhole(const QString& s, int low, int high)
{
    // Four digits at most keep toInt from overflowing; a sign or decimal point fails here.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,4}$"));
    const QString t = NumberText::trimBlanks(s);
    if (!digits.match(t).hasMatch())
        return false;
    const int v = t.toInt();
    return v >= low && v <= high;
}

}

QString CorrMonth(const QString& month)
{
    const QString t = NumberText::trimBlanks(month);
    for (int i = 0; i < 12; ++i) {
        if (t.compare(monthNames().at(i), Qt::CaseInsensitive) == 0)
            return FixedDigits(2, QString::number(i + 1));
    }
    return {};
}

ReminderEntry checkReminderFields(
    const ReminderLine::Fields& fields, const Vocabulary& vocab, const QDateTime& now)
{
    ReminderEntry e;
    ReminderLine::Fields f = fields;
    if (f.year == QLatin1String("-"))
        f.year = QString::number(now.date().year());
    if (f.month == QLatin1String("-")) {
        const int m = now.date().month();
        f.month = m <= vocab.months().size() ? vocab.months().at(m - 1) : monthNames().at(m - 1);
    }
    if (f.day == QLatin1String("-"))
        f.day = QString::number(now.date().day());
    // Stored before the checks, so a refused entry still carries the replaced placeholders.
    e.fields = f;

    // Comes before the number test, which would report an empty box as illegal characters.
    if (NumberText::trimBlanks(f.hour).isEmpty() || NumberText::trimBlanks(f.minute).isEmpty()) {
        e.error = kNoTimeMessage;
        return e;
    }
    // Tests characters only: "9.5" or an empty year passes here and gets kBadValuesMessage below.
    const bool numbers = isNumberText(f.hour) && isNumberText(f.minute) && isNumberText(f.day)
        && (isNumberText(f.year) || NumberText::trimBlanks(f.year).isEmpty());
    if (!numbers) {
        e.error = kIllegalCharactersMessage;
        return e;
    }
    const QString month2 = CorrMonth(f.month);
    // QDate catches what the single ranges let through: 31 April has a valid day and month but is
    // no date.
    const bool inRange = isPlainWhole(f.hour, 0, 12) && isPlainWhole(f.minute, 0, 59)
        && isPlainWhole(f.day, 1, 31) && isPlainWhole(f.year, 1000, 9999) && !month2.isEmpty()
        && QDate(
            NumberText::trimBlanks(f.year).toInt(), month2.toInt(), NumberText::trimBlanks(f.day).toInt())
               .isValid();
    if (!inRange) {
        e.error = kBadValuesMessage;
        return e;
    }
    // The kind follows from the repeat text, replacing any the caller passed.
    f.kind = vocab.kindCode(f.repeat);
    e.fields = f;
    e.line = ReminderLine::build(f, month2);
    return e;
}

void addReminder(const QString& line)
{
    // Must precede ClasserRems, which rebuilds the sorted list from AlSetRem.
    AppState::instance().AlSetRem.append(line);
    ClasserRems();
    SaveChanges();
}
