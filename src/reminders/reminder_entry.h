#pragma once

#include "reminders/reminder_line.h"

#include <QDateTime>
#include <QString>

class Vocabulary;

// The Set-a-reminder window's OK: the fields checked and turned into a reminder line.
struct ReminderEntry {
    QString line; // the reminder, when the fields make one
    QString error; // else the message for the user
    ReminderLine::Fields fields; // the fields with the "-" placeholders replaced
};

inline const QString kBadValuesMessage
    = QStringLiteral("Dates, hours or day numbers are not typed correctly or exceed normal values.");
inline const QString kIllegalCharactersMessage
    = QStringLiteral("Error, dates or hours contain illegal characters");
// The time boxes are empty: a typed sentence gave no time, or the user cleared them.
inline const QString kNoTimeMessage
    = QStringLiteral("At what time? Type the reminder's time in the Time (hours) boxes, then press OK.");

// "01".."12" of a month word (any case), "" for any other text.
QString CorrMonth(const QString& month);

// Checks the fields at now: the date must exist and every number must be a plain whole number
// in its range, so that no reminder is stored that could never ring.
ReminderEntry checkReminderFields(
    const ReminderLine::Fields& fields, const Vocabulary& vocab, const QDateTime& now);

// Appends the line to AlSetRem, sorts and saves.
void addReminder(const QString& line);
