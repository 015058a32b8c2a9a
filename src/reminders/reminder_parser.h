#pragma once

#include "reminders/reminder_line.h"

#include <QDateTime>
#include <QString>

class Vocabulary;

// What a typed sentence gives: the Set-a-reminder window's fields and the "I understand:" text.
struct ParsedReminder {
    ReminderLine::Fields fields;
    QString sentence;
};

// Reads a reminder typed in plain English ("Remind me on April 28 at 9pm for Mark's party") at
// the wall-clock time now. Pure: the window applies the result to its fields.
ParsedReminder Analang(const QString& text, const Vocabulary& vocab, const QDateTime& now);

// The English ordinal suffix of a day number.
QString Term(int d);

// The fields showing the date and time d (hour of the 12-hour clock, two-digit minutes).
void UpDateDate(ReminderLine::Fields& f, const QDateTime& d, const Vocabulary& vocab);
// The fields a chosen repeat text gives: placeholders "-" for the date, the current time.
void DispatchRemType(ReminderLine::Fields& f, const QDateTime& now, const Vocabulary& vocab);
