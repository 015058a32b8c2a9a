#pragma once

#include <QString>

// The in-memory debug list and "log.txt".
void SaveLog(const QString& tosave);
void TSlog(const QString& msg);
// The program folder, "/" and fn when that file exists; otherwise tells the user the file is
// missing and ends the program at once (nothing is saved), returning an empty text.
QString OpenLocalCheck(const QString& fn);
