// Link extraction over a 1 MB newspaper front page (the goal: well under 20 ms).
#include "news/link_extractor.h"
#include "news/news_context.h"
#include "news/page_text.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

// Cycles through five kinds of line: a link with a path, plain prose, a linked picture with a full
// address, an unquoted href sharing its line with a mailto link, and a query link holding &amp;.
// The size test runs before each append and lines go in whole, so the page reaches `bytes`
// characters and passes it by less than one line. No randomness: the same argument gives the same
// page.
QString frontPage(qsizetype bytes)
{
    QString page
        = QStringLiteral("<html><head><title>Front page</title><script>var x = 1;</script></head><body>\n");
    int i = 0;
    while (page.size() < bytes) {
        switch (i % 5) {
        case 0:
            page += QStringLiteral("<div class=\"story\"><a href=\"/world/2026/12/story-%1.htm\">Storm over "
                                   "the coast number %1 leaves towns without power</a></div>\n")
                        .arg(i);
            break;
        case 1:
            page += QStringLiteral("<p>Some paragraph text about the news of the day, with <b>bold</b> words "
                                   "and more words; item %1.</p>\n")
                        .arg(i);
            break;
        case 2:
            page += QStringLiteral(
                "<a href=\"http://news.example/sport/%1.htm\" class=\"small\"><img src=\"i%1.gif\"></a>\n")
                        .arg(i);
            break;
        case 3:
            page += QStringLiteral(
                "<a href=section%1.htm>Section %1</a> | <a href=\"mailto:desk@news.example\">Write</a>\n")
                        .arg(i);
            break;
        default:
            page += QStringLiteral("<a href=\"/search?q=%1&amp;page=2\">Search %1</a>\n").arg(i);
        }
        ++i;
    }
    return page;
}

void BM_ExtractLinksFromOneMegabytePage(benchmark::State& state)
{
    // Built once outside the loop, so its cost stays out of the timing.
    const QString page = frontPage(1024 * 1024);
    qsizetype links = 0;
    for (auto _ : state) {
        // A new context for each pass, so no links are carried over from the pass before. Making
        // and filling it is part of the measured time.
        NewsContext ctx;
        ctx.PageBuffer = page;
        ctx.editaddress = QStringLiteral("http://news.example/index.htm");
        Extraire(ctx);
        links = ctx.Liste2.size();
        benchmark::DoNotOptimize(ctx.Liste2.data());
    }
    state.counters["links"] = static_cast<double>(links);
    // QString holds UTF-16, two bytes a character, so a page of 1,048,576 characters counts as
    // 2,097,152 bytes per pass.
    state.SetBytesProcessed(state.iterations() * page.size() * 2);
}
BENCHMARK(BM_ExtractLinksFromOneMegabytePage)->Unit(benchmark::kMillisecond);

void BM_CleanHeadlineText(benchmark::State& state)
{
    const QString title
        = QStringLiteral("<b>Storm</b> over the coast;\r\n \"leaves\" towns <i>without</i> power");
    // CleanerNom runs first and CleanerGen works on its result; the time is for the pair.
    for (auto _ : state)
        benchmark::DoNotOptimize(PageText::CleanerGen(PageText::CleanerNom(title)));
}
BENCHMARK(BM_CleanHeadlineText);

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
