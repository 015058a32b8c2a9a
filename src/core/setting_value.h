#pragma once

#include <QVariant>

// How every part of the program reads a settings value that may hold a number, a truth value
// or a text. The files store truth values as "True" and "False"; a value read from them, a
// value set in memory and a value typed by the user all follow the same rule:
//   - empty or missing is 0;
//   - a truth value is -1 (true) or 0 (false), and so are the texts "True" and "False" exactly
//     as the files write them ("true" or "TRUE" is a text without a number: 0);
//   - any other text counts by its leading number ("12abc" is 12, "abc" is 0).
// A value is true when it counts -1 or 1.
double settingNumber(const QVariant& value);
bool settingTrue(const QVariant& value);
// Whether the value counts n.
bool settingEquals(const QVariant& value, int n);
