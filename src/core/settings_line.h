#pragma once

#include <QString>
#include <QVariant>

struct AppState;

// "news.ini": one line of " #<key> = <value>" items in a fixed key order, then an empty line.
// Every key, the member it holds and how it reads back are one row of the table in
// settings_line.cpp, which both build() and read() go through.
namespace SettingsLine {

enum class Purpose {
    File, // every key, as "news.ini" holds it
    Report, // the support report's copy: without x, ASYesNo, ASdelay, ASmp and ASmppath
};

// The settings line from the state. ChoixFormat is taken from the hidden format option.
// Values are written as they stand, except that line ends and "¶" (which would end the line or
// stretch earlier fields on reading) become blanks.
QString build(const AppState& state, Purpose purpose = Purpose::File);

// Reads every key back from the line into the state, with the load corrections (hour, minute,
// Volume, truth values). A key missing from the line reads as empty, or 0 for numbers.
void read(const QString& line, AppState& state);

// True when the line holds at least one of the keys: a line without any is not a settings line.
bool holdsAnyKey(const QString& line);

// A value as it is written into the line: numbers in decimal, truth values "True"/"False".
QString valueText(const QVariant& value);

}
