#pragma once

#include <QByteArray>
#include <QString>

// The program folder's text files are Windows-1252. These two functions are the only place
// text is converted to and from it. Characters that cp1252 cannot hold are written as "?".
QString fromCp1252(const QByteArray& bytes);
QByteArray toCp1252(const QString& text);
