#pragma once

#include <QString>

// Small text routines shared by the subsystems. Positions count from 1, as the callers expect;
// 0 means "not found".

// Replaces occurrences of find, at most length(text) / length(find) times (2000 when either is
// empty). A round runs only while an exact-case occurrence remains, but it replaces the first
// occurrence found regardless of case. text receives the result too.
QString ReplaceAll(QString& text, const QString& find, const QString& replacement);
// Replaces the first occurrence of find, ignoring case.
QString ReplaceFirst(const QString& text, const QString& find, const QString& replacement);
// The n-th (from 1) field of text between separators, trimmed; empty past the last field.
// Two adjacent separators inside the text count as one.
QString GetField(const QString& text, const QString& separator, int n);
// Position of the n-th occurrence of find counted from the end (n = 1: the last one); 0 when
// none. n of 0 becomes 1. With n > 1 an occurrence ending on the last character is not counted.
int FindFromEnd(const QString& text, const QString& find, int& n);
// "5" -> "05"; "12" and "-5" stay.
QString TwoDigits(qint16 n);
// The text, or its first characters followed by "..." when textWidth exceeds width.
QString FitToWidth(const QString& text, double textWidth, double width);
// Turns every character below "!" (NUL, tabs, line ends, ...) of s into a blank, in place, and
// returns s without leading and trailing blanks.
QString Cleaner(QString& s);
// What follows the last "\" or "/" of a path or address (within 15 separators). a receives it.
QString Simplifier(QString& a);
