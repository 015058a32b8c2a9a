#pragma once

#include <QDateTime>
#include <QString>

// One reminder is one text line of tagged fields:
//   #M <month word> #D <due> #L <message> #H <hour> #S <minutes> #S <1 AM / 0 PM> #T <priority>
//   #O <1 reoccurring / 0 fixed date> #Y <year> #X <repeat text> #F <kind code>
// The due value reads "yyyy-MM-d h:m:ss AM|PM" (day, hour and minutes may have one digit).
// A put-off reminder is "#D <new due> " followed by the old line; the first "#D" wins.
// The sorted list holds the line followed by "#R <minutes until due>".
namespace ReminderLine {

// What the Set-a-reminder window's fields hold, as texts.
struct Fields {
    QString month; // month word ("April")
    QString year;
    QString day;
    QString hour; // 1..12
    QString minute;
    bool pm = false;
    QString message;
    QString priority = QStringLiteral("regular");
    bool reoccurring = false;
    QString repeat; // repeat text, "" for none
    QString kind; // kind code of the repeat text: "x", "w" or ""
};

// User text is written with a backslash escape so that no value can end its field early or be
// read as another field: "\" "\\", "#" "\h", "¶" "\p", "§" "\s", "_" "\_", CR "\r", LF "\n".
// Lines written before the escape existed read back unchanged, except where they hold one of
// those backslash pairs.
QString escapeText(const QString& text);
QString unescapeText(const QString& text);

// The line of the fields; month2 is the two-digit month ("04") of the month word.
QString build(const Fields& f, const QString& month2);
// A field's value with the escape undone (tag "L" for the message, "X" for the repeat text).
QString field(const QString& tag, const QString& line);

// The due value as written in "#D", and back; invalid when the text is not a real date and time.
QString formatDue(const QDateTime& wall);
QDateTime parseDue(const QString& text);

}

// The entry's text before its first "#R", trimmed; the entry unchanged when it holds no "#R".
QString TrimRank(const QString& entry);
// The text after the first blank of the entry when at least two characters follow it, else "".
QString TimePart(const QString& entry);
// "sunday".."saturday" (any case) to 1..7; 0 for anything else.
int WDToNo(const QString& name);
// The hour of the 12-hour clock (12 for midnight and noon).
int hourAMPM(const QTime& t);
// v trimmed and left-padded with "0" to n characters; v as given when it is already long enough.
QString FixedDigits(int n, const QString& v);
// How the reminders tab lists a line: "<message> (<due>)".
QString ReminderTextuel(const QString& line);
