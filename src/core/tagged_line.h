#pragma once

#include <QString>

// Tagged lines: fields written "#<tag><value>", a value ending at a following "¶", else at the
// next "#", else at the end of the line. Escapes in a value: "§" reads as "&#149;" (up to 20),
// "_chr_<code>" as the character of that cp1252 code, "__" as two blanks, "_" as one blank,
// "_T" as a blank and a backspace.

// The value of field v in ligne. A one-letter tag matches its capital letter ("d" finds "#D");
// a longer tag ("ChoixConnexion =") matches exactly. Empty when absent.
QString Contenu(const QString& v, const QString& ligne);

// The radio list's reader: the tag matches without regard to case, and the end of the value is
// looked for one character earlier. Escapes are undone as by Contenu.
QString RecordField(const QString& tag, const QString& ligne);
