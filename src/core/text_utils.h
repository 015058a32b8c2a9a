#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

// A library of general text, markup, date and system routines. Positions count characters
// from 1; texts compare case-sensitively unless a routine says otherwise. Nothing in the
// running program depends on it yet: these are building blocks, each with exact rules.
namespace TextUtils {

// Substrings and paths.
QString SubstringInclusive(const QString& text, int a, int b); // characters a..b
QString SubstringUpTo(const QString& text, int a, int b); // characters a..b-1; "" when b < a + 1
QString TextAfterLast(const QString& text, const QString& sep);
QString FolderPart(const QString& path); // up to and including the last "\" or "/"
QString FileNamePart(const QString& path); // after the last "\" or "/"
// "hh:mm:ss" out of a date-time text: the 8 characters from 2 before the first ":".
// With ":" second (a one-digit hour) it is the 7 characters from the start ("8:05:03").
QString TimeOfDayText(const QString& text);
QString KeepEnds(const QString& text, int n);
QString ImageFileName(const QString& title);
QString UnderscoresToSpaces(const QString& text);

// Counting and searching.
QVariant CountOccurrences(const QString& find, const QString& within); // empty from 5000 finds
bool HasDigit(const QVariant& value);
QVariant FirstNumber(const QString& text); // the number's text, or 0
bool KeywordNear(const QString& text, int pos, const QString& keyword, int n);
bool HasListedWord(const QString& text);
// "position|token" of the earliest (any mode but ">") or latest (">") token of the
// "|"-separated list; each token's position is its last occurrence when fromEnd is -1,
// else its first. "0|" when none is taken.
QString FindAnyToken(const QString& text, const QString& tokens, const QString& mode, int fromEnd);

// Separator sets: "notext", "eol", a "¶"-separated list, or any text alone.
void LoadSeparatorSet(const QString& setName);
const QStringList& SeparatorSet(); // the loaded items, ending with the marker "¶EOF¶"
int SeparatorPosition(int start, int direction, const QString& text, const QString& setName, int n);
QString WordAt(const QString& text, int pos);
int ParagraphCut(const QString& text, const QString& setName, const QString& keywords);

// Decoding and markup.
int HexToByte(const QString& digits); // -1 when not two hexadecimal digits
QString PercentDecode(const QString& text);
QString FormDecode(const QString& text);
QString EscapeAmpersand(const QString& text);
QString AttributeValue(const QString& text);
QString StripMarkup(const QString& text);

// Text forms.
QString WithOrdinalSuffix(const QString& numberText);
QString RatingWord(double rating);
QVariant PriceText(const QVariant& value);
QString TidyList(const QString& text);
QString PickRandomChoices(const QString& text);
QString ApplyRules(const QString& value, const QString& rules);

// Dates and system.
// Today (of the Clock) at "<hour>:<minute>:00 <AM/PM>"; throws AppError 13 on a bad time.
QDateTime TodayAtTime(const QString& hour, const QString& minute, const QString& ampm);
// "<date>:<time>" read as "<date> <time>" in the user's format; throws AppError 13 when unreadable.
QDateTime DateFromText(const QString& text);
QString WaitSeconds(int n);
bool ProcessRunning(const QString& name);
// The program folder, "/" and the name when the file exists; otherwise tells the user and
// ends the program at once, returning an empty text.
QString OpenProgramFile(const QString& fileName);
// Inserts item into list, kept in descending order of the number of each item's first field.
void InsertSorted(QStringList& list, const QString& separator, const QString& item);

// Whether a value reads as a number: a number, or a text such as " -1,200.5e3 ".
bool isNumeric(const QVariant& value);

}
