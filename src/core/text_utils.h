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
QString TextAfterLast(const QString& text, const QString& sep); // the field after the last sep, trimmed
QString FolderPart(const QString& path); // up to and including the last "\" or "/"
QString FileNamePart(const QString& path); // after the last "\" or "/"
// "hh:mm:ss" out of a date-time text: the 8 characters from 2 before the first ":".
// With ":" second (a one-digit hour) it is the 7 characters from the start ("8:05:03").
QString TimeOfDayText(const QString& text);
// The first and last n/2 characters (n made even) of a text of n or more; the first one for n < 2.
QString KeepEnds(const QString& text, int n);
QString ImageFileName(const QString& title); // blanks to "_", small letters, ".jpg"
QString UnderscoresToSpaces(const QString& text); // "_" and "+" to blanks

// Counting and searching.
QVariant CountOccurrences(const QString& find, const QString& within); // empty from 5000 finds
bool HasDigit(const QVariant& value); // a number, or a text holding a digit
// The first run of digits, "," and "." (starting at a digit or ","), as text; 0 when none.
QVariant FirstNumber(const QString& text);
// Whether keyword occurs within n characters either side of position pos (the text compared in
// small letters).
bool KeywordNear(const QString& text, int pos, const QString& keyword, int n);
bool HasListedWord(const QString& text); // holds a word of a list that is empty for now
// "position|token" of the earliest (any mode but ">") or latest (">") token of the
// "|"-separated list; each token's position is its last occurrence when fromEnd is -1,
// else its first. "0|" when none is taken.
QString FindAnyToken(const QString& text, const QString& tokens, const QString& mode, int fromEnd);

// Separator sets: "notext", "eol", a "¶"-separated list, or any text alone.
void LoadSeparatorSet(const QString& setName); // makes it the set SeparatorSet() returns
const QStringList& SeparatorSet(); // the loaded items, ending with the marker "¶EOF¶"
// Position of the n-th separator of the set from start (0: the text's start, or its end when
// direction is negative, searching backwards); 0 when there are fewer.
int SeparatorPosition(int start, int direction, const QString& text, const QString& setName, int n);
QString WordAt(const QString& text, int pos); // the word around pos, between "notext" separators
// Of the set's separators, the position of the one nearest a keyword ("|"-separated) before or
// after it; 0 when no keyword is found.
int ParagraphCut(const QString& text, const QString& setName, const QString& keywords);

// Decoding and markup.
int HexToByte(const QString& digits); // -1 when not two hexadecimal digits
QString PercentDecode(const QString& text); // "%hh" to its cp1252 character (codes 2 to 255)
QString FormDecode(const QString& text); // a form value: "+" and line-end escapes to blanks, "%HH" decoded
// In an address (a text holding "http"), the first "&" that begins no entity becomes "&amp;".
QString EscapeAmpersand(const QString& text);
QString AttributeValue(const QString& text); // the value after "=", unquoted, up to its end
// Removes tags and entities (up to 10000); one between two non-blanks leaves a blank, an unclosed
// tag cuts the text.
QString StripMarkup(const QString& text);

// Text forms.
QString WithOrdinalSuffix(const QString& numberText); // "1" -> "1st", "12" -> "12th"
QString RatingWord(double rating); // 0 to 5 (or 50) in halves as a word ("twohalf"); "" otherwise
QVariant PriceText(const QVariant& value); // a number as "$3.50"; anything else unchanged
// Tidies a ","-separated list: no blank before "," or ".", the last "," becomes " and ", and it
// ends with one ".".
QString TidyList(const QString& text);
QString PickRandomChoices(const QString& text); // each "(--a|b|c--)" becomes one of its choices
// Applies the ","-separated rules ("replace|a;b", "yesifhas|x", "numonly", "maxlen|n", "minlen|n",
// "musthave|x", "numonlyand|chars", ">|n", "<|n") in order; a rule that fails empties the value.
QString ApplyRules(const QString& value, const QString& rules);

// Dates and system.
// Today (of the Clock) at "<hour>:<minute>:00 <AM/PM>"; throws AppError 13 on a bad time.
QDateTime TodayAtTime(const QString& hour, const QString& minute, const QString& ampm);
// "<date>:<time>" read as "<date> <time>" in the user's format; throws AppError 13 when unreadable.
QDateTime DateFromText(const QString& text);
QString WaitSeconds(int n); // sleeps n seconds on the calling thread; "ok"
bool ProcessRunning(const QString& name); // a process whose program name holds name, any case
// The program folder, "/" and the name when the file exists; otherwise tells the user and
// ends the program at once, returning an empty text.
QString OpenProgramFile(const QString& fileName);
// Inserts item into list, kept in descending order of the number of each item's first field.
void InsertSorted(QStringList& list, const QString& separator, const QString& item);

// Whether a value reads as a number: a number, or a text such as " -1,200.5e3 ".
bool isNumeric(const QVariant& value);

}
