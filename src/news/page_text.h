#pragma once

#include <QString>

// Small text routines of the news page machinery: markup and character cleaners for fetched
// page text, the cut at the templates' end marker, and the splitters of the entry formats.
// Every loop is bounded, so these tidy text; they are not sanitizers (see the escapes below).
namespace PageText {

// Ends every page template; everything from it on is not part of the page.
inline const QString kEndMarker = QStringLiteral("<!-- ##SLVFINISHED## -->");

// Removes up to 10000 complete tags; an unclosed "<" cuts the text there.
QString OterTags(QString txt);
// Blanks, in 100 passes, the first CR LF, LF, ";" and double quote still present; same length.
QString CleanerGen(const QString& s);
// Removes up to 100 complete tags (an unclosed one stays), then trims blanks.
QString CleanerNom(QString n);
// Blanks up to 10 double quotes, then trims blanks.
QString CleanerEx(QString t);
// Cuts the buffer before the first end marker; nothing changes without one.
void TronquerPass(QString& PageBuffer);
// The name part of "<name> @ <address>": the trimmed text before the first "@", or "".
QString GetName(const QString& entry);
// The address and title of a "<title> ##<address>" line; "" for a line without " ##".
QString ExURL(const QString& line);
QString ExTitre(const QString& line);

// Text from a page made safe for an HTML page: & < > " ' become entities.
QString htmlEscaped(const QString& text);
// Text from a page made safe as a field of a tagged line: nothing in it can start or end a
// field or read as an escape ("#", "¶" and "§" become blanks, "_chr_" loses its meaning).
QString tagFieldSafe(const QString& text);
// An address from a page made safe as a tagged-line field: the fragment (client-side only) is
// dropped, and "¶", "§" and "_chr_" are percent-encoded, so the address opened is the same page.
QString tagAddressSafe(const QString& address);

}
