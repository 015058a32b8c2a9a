// Link extraction on any page: every listed link is a full web address of the kinds kept,
// listed once, and the page's own buffer is left as it was.
#include "fuzz_support.h"

#include "news/link_extractor.h"
#include "news/news_context.h"

#include <QSet>

// Feeds Extraire one made-up page and judges what it appends to the context's link and frame
// lists. The small values are drawn from the input first and the page text takes whatever is left.
// Extraire works through the shared context, so the length of Liste2 and a copy of the page are
// taken before the call and compared after it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const bool utf16 = in.ConsumeBool();
    NewsContext ctx;
    ctx.editaddress = Fuzz::consumeText(in, utf16, 64);
    // Some runs start with an entry already listed, so a page link that repeats an earlier address
    // is tried too.
    if (in.ConsumeBool())
        ctx.Liste2.append(QStringLiteral("NO TITLE: ") + Fuzz::consumeText(in, utf16, 64));
    const qsizetype before = ctx.Liste2.size();
    ctx.PageBuffer = Fuzz::text(in.ConsumeRemainingBytesAsString(), utf16);
    const QString page = ctx.PageBuffer;
    Extraire(ctx);
    Fuzz::check(ctx.PageBuffer == page, "the page buffer is left as it was");

    QSet<QString> seen;
    for (qsizetype i = 0; i < ctx.Liste2.size(); ++i) {
        const QString& e = ctx.Liste2[i];
        const QString a = Adresse(e);
        // Entries below this index came from the set-up and may hold any text, so they are not
        // judged. They still go into the seen set, which makes a new entry with the same address
        // fail.
        if (i >= before) {
            Fuzz::check(e.contains(kNoTitle), "every entry holds the marker", Fuzz::show(e));
            Fuzz::check(lowerSameLength(a.left(7)) == QLatin1String("http://") || a.contains(kNoTitle),
                "a listed address is a web address", Fuzz::show(e));
            Fuzz::check(!a.contains(QLatin1Char(';')) && !a.contains(QLatin1Char('"')),
                "no ';' or quote in an address", Fuzz::show(e));
            Fuzz::check(!seen.contains(a), "each address once", Fuzz::show(a));
        }
        seen.insert(a);
        (void)titre(e);
        (void)nom(e);
    }
    for (const QString& f : std::as_const(ctx.Frames))
        Fuzz::check(lowerSameLength(f.left(7)) == QLatin1String("http://"), "a frame is a web address",
            Fuzz::show(f));
    // Frames and new links exclude each other: one frame is enough to require that Liste2 has not
    // grown.
    if (!ctx.Frames.isEmpty())
        Fuzz::check(
            ctx.FramesetFound && ctx.Liste2.size() == before, "frames come only from a frameset page");
    (void)Domaine(ctx.editaddress);
    (void)DernSlash(ctx.editaddress);
    return 0;
}
