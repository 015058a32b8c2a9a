/*
 * Keeps one text file of known links per address and works out which links on the current page are
 * new. Comparer reads that file, sorts the links of Liste2 into the lists of ctx, then calls
 * EnrLiens to rewrite it. ctx.Nouv tells EnrLiens which case applies, so it must be set before
 * that call.
 */
#include "news/link_memory.h"

#include "core/number_text.h"
#include "core/text_file.h"
#include "core/trap.h"
#include "news/link_extractor.h"
#include "news/news_context.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSet>

namespace {

constexpr qint64 kMemoryReadLimit = 16 * 1024 * 1024;
constexpr qsizetype kNameBytesMax = 255;

}

namespace LinkMemory {

QString fileName(const QString& url)
{
    QString text = url;
    const qsizetype h = lowerSameLength(url).indexOf(QLatin1String("http://"));
    if (h >= 0)
        text = url.mid(h + 6);
    for (QChar& c : text) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('?') || c == QLatin1Char('%')
            || c == QLatin1Char('.') || c.unicode() < 0x20)
            c = QLatin1Char(' ');
    }
    text = NumberText::trimBlanks(text);
    QString name = QStringLiteral("SLV") + text + QStringLiteral(".txt");
    // The limit is in UTF-8 bytes, not characters. The 8 below stands for "SLV", the blank and
    // ".txt"; with 12 hash digits, 235 bytes remain for the head. Hashing the full address keeps
    // long ones with the same beginning apart.
    if (name.toUtf8().size() > kNameBytesMax) {
        const QString hash = QString::fromLatin1(
            QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
        QString head = text.left(150);
        while ((head.toUtf8().size() + hash.size() + 8) > kNameBytesMax)
            head.chop(1);
        name = QStringLiteral("SLV") + head + QLatin1Char(' ') + hash + QStringLiteral(".txt");
    }
    return name;
}

}

void Comparer(NewsContext& ctx, const QString& url, const QString& folder)
{
    trapped(QStringLiteral("Comparer"), [&](int& line) {
        line = 10;
        ctx.ListeNouv.clear();
        ctx.Nouv = false;
        const QString path = folder + QLatin1Char('/') + LinkMemory::fileName(url);
        line = 20;
        if (QFileInfo::exists(path)) {
            const QStringList stored = TextFile::readLines(path, nullptr, kMemoryReadLimit);
            ctx.ListeComp.append(stored);
            QSet<QString> lines(ctx.ListeComp.cbegin(), ctx.ListeComp.cend());
            QSet<QString> titles;
            for (const QString& c : std::as_const(ctx.ListeComp))
                titles.insert(titre(c));
            line = 30;
            for (const QString& a : std::as_const(ctx.Liste2)) {
                if (a.startsWith(kNoTitle))
                    continue;
                // A known title is enough to make a link old, even when its address has changed.
                if (lines.contains(a) || titles.contains(titre(a)))
                    continue;
                ctx.ListeDef.append(a);
                ctx.ListeNouv.append(a);
            }
            line = 40;
            ctx.Nouv = false;
            EnrLiens(ctx, path);
        } else {
            ctx.ListeComp.append(ctx.Liste2);
            line = 50;
            // On a first visit there is nothing to compare with, so only titles longer than 25
            // characters are shown, though all links are remembered.
            for (const QString& a : std::as_const(ctx.Liste2)) {
                if (titre(a).size() > 25)
                    ctx.ListeDef.append(a);
            }
            line = 60;
            ctx.Nouv = true;
            EnrLiens(ctx, path);
            ctx.Nouv = false;
        }
    });
}

void EnrLiens(NewsContext& ctx, const QString& path)
{
    trapped(QStringLiteral("EnrLiens"), [&](int& line) {
        line = 10;
        ctx.ListeSaved.clear();
        QStringList out;
        if (!ctx.Nouv) {
            line = 20;
            ctx.ListeSaved = TextFile::readLines(path, nullptr, kMemoryReadLimit);
            const qsizetype marker = ctx.ListeSaved.indexOf(LinkMemory::kNewMarker);
            // The line number of the marker plus one, taken as an index: the second line after it.
            const qsizetype trimAt = marker >= 0 ? marker + 2 : 0;
            line = 30;
            if (ctx.ListeSaved.size() > LinkMemory::kTrimAbove) {
                // Lines before the marker come from the first visit and survive the trim. With
                // 4500 lines, the marker at index 200 and ListeComp at 4500, trimAt is 202, cut is
                // 4501 and 4298 lines go, leaving 202. Without a marker, 4490 go and the last 10
                // stay.
                qsizetype cut = 3000;
                if (ctx.ListeComp.size() > cut)
                    cut = ctx.ListeComp.size() + 1;
                // Removing at one index cut+1 times, never below 10 lines.
                const qsizetype available = ctx.ListeSaved.size() - trimAt;
                const qsizetype removable = qMax<qsizetype>(0, qMin(ctx.ListeSaved.size() - 10, available));
                const qsizetype count = qMin(cut + 1, removable);
                if (count > 0)
                    ctx.ListeSaved.remove(trimAt, count);
            }
            line = 40;
            // Appending after the trim keeps the newest links from being cut.
            ctx.ListeSaved.append(ctx.ListeNouv);
            out = ctx.ListeSaved;
        } else {
            line = 50;
            ctx.ListeSaved = ctx.Liste2;
            out = ctx.ListeSaved;
            // The marker closes the first visit's links, so later visits append after it.
            out.append(LinkMemory::kNewMarker);
        }
        line = 60;
        TextFile::writeLines(path, out);
    });
}
