#pragma once

#include "core/setting_value.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

#include <optional>

// The wake-up time shown on the main window and the small time helpers other windows share.

// Weekday numbers as the settings keep them: 1 = Sunday .. 7 = Saturday.
int weekdayNumber(const QDate& date);

// Local time of the clock's zone for a date and a time of day. A time that the clock skips
// (spring forward) gives the first moment after the skip; a time that occurs twice (fall back)
// gives its first occurrence.
QDateTime localAt(const QDate& date, const QTime& time);

// Minute boundaries crossed from `from` to `to` (negative when `to` lies before). Counted on the
// real time line, so a DST change or a half-hour zone does not shift it.
qint64 minuteBoundaries(const QDateTime& from, const QDateTime& to);

// Whole seconds from a to b, milliseconds ignored.
qint64 wholeSecondsBetween(const QDateTime& a, const QDateTime& b);
// The clock's now without its milliseconds.
QDateTime nowWholeSeconds();

// `ToAMPM`(h, "t") is the 12-hour hour, (h, "i") "AM" or "PM"; any other mode an empty value.
QVariant ToAMPM(int h, const QString& mode);
// 12-hour hour to 24-hour hour; ap 1 is PM. A flag of True (-1) is taken as 0 and written back.
int ToMil(int h, int& ap);
// Today's date at h:m:00 with "AM" or "PM"; an hour above 12 reads as a 24-hour hour.
// Invalid when the texts do not make a time.
QDateTime MakeTime(const QString& h, const QString& m, const QString& ap);
int DayPlus(int vd);
int IsPM(const QTime& time);
int IsPM(double oleDate);
QString AMPMstr(int ap);
int DetectTimeFormat();
// True when the current time of day is at or after h:m (h converted from 12-hour form first
// when the clock shows 12-hour times).
bool IsPassed(int h, int m, int ap);
// Keyboard change of a wake-up time: ShiftCode 2 (Ctrl) adds hours, 4 (Alt) minutes.
std::optional<double> ChangeAlarm(int increment, double fromtime, int ShiftCode);

// Computes the next wake-up time, writes the wake-up labels and the PM sign and sets
// AlarmArmed, ShownWakeDate, WeekdayShown and ExpectedAlarmTime.
void DisplayWUPTime();
// The next wake-up time that is not in the past: ShownWakeDate's time of day today or tomorrow
// (weekly: ShownWakeDate, else the next switched-on weekday's entry). The current minute counts
// as ahead unless the re-fire guard is above 0, that is unless its alarm has just rung.
QDateTime GetTargTime();
// Minutes from now until the wake-up time shown on the main window: 0 during the wake-up minute.
qint64 GetDelay4MainAlarm();

// The key handler's change of the daily wake-up time: applies ChangeAlarm and shows the result.
void KeyChangeWakeUp(int increment, int ShiftCode);
