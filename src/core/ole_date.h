#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// The Date value of the settings record: days since 1899-12-30 as a double, the time of day in
// the fraction (0.25 is 6:00 AM). Negative values count days before the epoch, the fraction
// still moving forward in time, as the record's writer keeps them.
namespace OleDate {

double fromDateTime(const QDate& date, const QTime& time); // the Date value of a local date and time
double fromTime(const QTime& time); // date part 0
QDate date(double value); // the day a Date value falls on
QTime time(double value); // its time of day, rounded to the second
// True for a finite value within the dates a Date holds (the years 100 to 9999).
bool isDate(double value);

}
