#pragma once

#include <QString>

struct NewsContext;

// The links of the page in ctx.PageBuffer: "LinkEntry" lines (title, five blanks,
// "NO TITLE: ", address; or "NO TITLE: " and the address) appended to ctx.Liste2, or, for a
// frameset page, the frame addresses appended to ctx.Frames. Relative links are joined to
// ctx.editaddress. Sets ctx.FramesetFound and ctx.FrameBusting; never clears them.
void Extraire(NewsContext& ctx);

// Scheme and host of an address, ending with "/".
QString Domaine(const QString& a);
// The base of an address for relative links, ending with "/" or "\", or "".
QString DernSlash(const QString& a);
// Readers of a LinkEntry.
QString titre(const QString& e); // the title, trimmed; "" without "NO TITLE:"
QString Adresse(const QString& e); // the address
QString nom(const QString& e); // the title, or the whole entry when it has none; line feeds to blanks

// Small letters, one character for one, so that positions found in the copy cut the original.
QString lowerSameLength(const QString& text);

inline const QString kNoTitle = QStringLiteral("NO TITLE:");
