#pragma once

#include <QByteArray>
#include <QString>

struct SettingsRecord;

// "sv.ini": one 7300-byte record, little-endian, fixed texts in cp1252. The last four bytes are
// unused; readers accept a file of 7296 bytes as well. Every field's offset and member is one row
// of the table in settings_record.cpp, which both encode() and decode() go through.
namespace SettingsRecordFile {

constexpr qsizetype kRecordSize = 7300;
constexpr qsizetype kUsedSize = 7296;
// The fixed lengths of a path and of a sound kind's name.
constexpr qsizetype kPathText = 200;
constexpr qsizetype kKindText = 80;

// The record as written: blank-padded fixed texts (a null text, never assigned, is written as
// zero bytes), the reserved areas as carried in the record.
QByteArray encode(const SettingsRecord& record);

// Reads the members that lie wholly within bytes (at most one record is looked at); members
// beyond a short file's end keep the value they hold in record. Returns how many bytes were used.
qsizetype decode(const QByteArray& bytes, SettingsRecord& record);

// False when the sound texts within bytes (each slot's sound kind and preset file) cannot be
// texts this program wrote: they hold control characters, or a sound kind fills its field (every
// kind's name is shorter). A text of zero bytes is one never assigned.
bool textsReadable(const QByteArray& bytes);

// The record defaults of a new user; folder is the program folder the preset paths point into.
void applyDefaults(SettingsRecord& record, const QString& folder);

// A fixed text as stored: cut to n characters, padded with blanks; null stays null.
QString fixedText(const QString& text, qsizetype n);

}
