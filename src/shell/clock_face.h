#pragma once

#include <QDateTime>
#include <QString>
#include <QTime>

#include <array>

// What the LED clock shows for a time of day.
struct ClockReading {
    QString Theures; // the hour as shown: 12-hour or 24-hour number
    QString Tminutes; // two digits
    QString AMPMTime; // "AM", "PM" or empty in 24-hour form
    // The digit picture of Hdig(0), Hdig(1), Mdig(0), Mdig(1): 0..9, 10 the blank digit.
    std::array<int, 4> pictures {};
    bool pmLit = false; // the lit PM sign stands on the face
};

inline constexpr int kBlankDigit = 10;

// 12-hour form when AMPMformat is 1: hour 0 shows as 12 AM, 12 as 12 PM, 13..23 less 12 PM.
ClockReading readClock(QTime time, int AMPMformat);

// The small PM sign of the wake-up time shows when the hour of d is past 11 and d's text in
// the system's date-time format says "PM" or says neither "PM" nor "AM".
bool wakeUpTimeIsPM(const QDateTime& d, const QString& dateTimeText);
bool wakeUpTimeIsPM(const QDateTime& d);
