#pragma once

#include <QByteArray>
#include <QString>

// The program folder's text files are Windows-1252. These functions are the only place text is
// converted to and from it.

// Plain Windows-1252: characters that it cannot hold are written as "?".
QString fromCp1252(const QByteArray& bytes);
QByteArray toCp1252(const QString& text);

// True when every character of text has a Windows-1252 byte.
bool fitsCp1252(const QString& text);

// How texts are stored: Windows-1252 whenever the text fits (files stay as they always were),
// UTF-8 otherwise, so that a name in any script survives a save. The reader takes bytes as
// UTF-8 only when they are valid UTF-8 and decode to a text Windows-1252 cannot hold (which the
// writer would never have written as Windows-1252); anything else is Windows-1252.
QByteArray toStoredText(const QString& text);
QString fromStoredText(const QByteArray& bytes);
