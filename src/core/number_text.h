#pragma once

#include <QString>

// How the program reads numbers out of texts.
namespace NumberText {

// The longest leading number of the text after leading blanks ("12abc" -> 12, " -3.5x" -> -3.5,
// "abc" -> 0). Accepts a sign, digits, one decimal point and an exponent, as a lenient reader would.
double leadingNumber(const QString& text);
// leadingNumber rounded to the nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4).
qint64 wholeNumber(const QString& text);
// Rounds halves to even.
qint64 roundHalfEven(double value);
// Removes leading and trailing blanks (spaces only; tabs and other characters stay).
QString trimBlanks(const QString& text);
QString trimLeadingBlanks(const QString& text);
QString trimTrailingBlanks(const QString& text);
// A number as the program prints it into its files: integers without a decimal point,
// other values in their shortest form.
QString formatNumber(double value);

}
