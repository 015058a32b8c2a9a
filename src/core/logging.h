#pragma once

#include <QDateTime>
#include <QString>
#include <QTime>

// The in-memory debug list (AppState::DebugList, "<time>: <message>", at most 2001 entries,
// oldest first) and the text log "log.txt" of the program folder.
// Adds "<time>: <tosave>" to the debug list, dropping its oldest entries beyond the limit.
void SaveLog(const QString& tosave);
// Appends "<msg> - <date and time>" to "log.txt". A log that cannot be written (a read-only
// folder, a full disk) keeps the entry in the debug list; other errors go to the caller's trap.
void TSlog(const QString& msg);
// The program folder, "/" and fn when that file exists; otherwise tells the user the file is
// missing and ends the program at once (nothing is saved), returning an empty text.
QString OpenLocalCheck(const QString& fn);

// The start of a run: "log.txt" is deleted and "alarmts.txt" holds one empty line.
void deleteLogFile(); // deletes "log.txt"
void resetAlarmTsFile(); // rewrites "alarmts.txt" to one empty line

// Tells the user that a required file of the program folder is missing and ends the program
// at once, without saving. `suggestReinstall` adds the advice to reinstall.
void endForMissingFile(const QString& path, bool suggestReinstall);

// Times and dates in the user's regional format, as the logs and the support e-mail show them.
QString timeOfDayText(const QTime& time); // with seconds, without the time zone
QString dateTimeText(const QDateTime& dateTime); // the short date, a blank, timeOfDayText
