#pragma once

#include <QString>

struct NewsContext;

// Remembers, per newspaper address, the links seen on its page ("SLV<address>.txt" in the
// program folder), so that the news page shows only what is new since the last visit.
namespace LinkMemory {

// "SLV" + the address without its scheme, with "/", "\", "?", "%" and "." as blanks, trimmed,
// + ".txt". A name too long for the file system is cut and given a short hash of the address.
QString fileName(const QString& url);

constexpr int kTrimAbove = 4000; // lines
inline const QString kNewMarker = QStringLiteral("### NEW ###");

}

// Compares ctx.Liste2 with the memory of `url` in `folder`: appends to ctx.ListeComp and
// ctx.ListeDef (the links to show), fills ctx.ListeNouv and rewrites the memory.
void Comparer(NewsContext& ctx, const QString& url, const QString& folder);
// Rewrites the memory file at `path` from ctx (a first visit when ctx.Nouv is set).
void EnrLiens(NewsContext& ctx, const QString& path);
