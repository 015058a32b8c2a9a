#include "news/news_context.h"
#include "news/page_fetcher.h"
#include "news_fakes.h"
#include "support/local_web_server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkProxy>

#include <gtest/gtest.h>

namespace {

class PageFetching : public ::testing::Test {
protected:
    void SetUp() override
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(server.listening());
        server.page(QStringLiteral("page.htm"), "<html><a href=\"story.htm\">Story</a></html>");
    }

    // Runs events until `done` or a generous deadline (a safety net, not a measurement).
    static void runUntil(const std::function<bool()>& done)
    {
        QDeadlineTimer deadline(30000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }

    LocalWebServer server;
    NewsContext ctx;
    PageFetcher::Limits limits { 400, 64 * 1024, 3 };
};

}

TEST_F(PageFetching, AddsTheWebPrefixOnlyWhereNoneIsGiven)
{
    PageFetcher fetcher(ctx, limits);
    const QString withoutScheme = server.url(QStringLiteral("page.htm")).mid(7);
    EXPECT_TRUE(GetWeb(ctx, fetcher, withoutScheme));
    EXPECT_EQ(ctx.editaddress, server.url(QStringLiteral("page.htm")));
    EXPECT_TRUE(GetWeb(ctx, fetcher, QStringLiteral("HTTP://") + withoutScheme));
    EXPECT_TRUE(ctx.PageBuffer.contains(QStringLiteral("story.htm")));
    EXPECT_TRUE(ctx.PageReady);
    EXPECT_EQ(server.requests, (QStringList { QStringLiteral("page.htm"), QStringLiteral("page.htm") }));
}

TEST_F(PageFetching, FailuresCompleteWithAnEmptyBufferNeverThePageBefore)
{
    server.set(QStringLiteral("never"), LocalWebServer::Page { 200, "x", "text/html", {}, 0, true });
    LocalWebServer closed;
    const QString refused = closed.url(QStringLiteral("x"));
    closed.~LocalWebServer();
    new (&closed) LocalWebServer; // another port: the first one no longer listens

    struct Case {
        QString address;
        const char* why;
    };
    const Case cases[] = {
        { server.url(QStringLiteral("missing.htm")), "404" },
        { server.url(QStringLiteral("never")), "never answers" },
        { refused, "connection refused" },
        { QStringLiteral("file:///etc/passwd"), "not a web address" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        PageFetcher fetcher(ctx, limits);
        ASSERT_TRUE(GetWeb(ctx, fetcher, server.url(QStringLiteral("page.htm"))));
        ctx.PageReady = false;
        fetcher.editaddress = c.address;
        EXPECT_FALSE(GetWeb(ctx, fetcher, c.address));
        EXPECT_TRUE(ctx.PageReady);
        EXPECT_TRUE(fetcher.faitAG);
        EXPECT_TRUE(ctx.PageBuffer.isEmpty());
        EXPECT_FALSE(ExtraireURL(ctx, fetcher, c.address));
        EXPECT_TRUE(ctx.Liste2.isEmpty());
    }
}

TEST_F(PageFetching, ALateReplyNeverFillsTheNextFetch)
{
    LocalWebServer::Page slow;
    slow.body = "<html>the slow page</html>";
    slow.delayMs = 1500;
    server.set(QStringLiteral("slow"), slow);
    PageFetcher fetcher(ctx, limits);
    EXPECT_FALSE(GetWeb(ctx, fetcher, server.url(QStringLiteral("slow"))));
    EXPECT_TRUE(GetWeb(ctx, fetcher, server.url(QStringLiteral("page.htm"))));
    runUntil([&] { return server.answered >= 2; }); // the slow answer has been written by now
    QCoreApplication::processEvents();
    EXPECT_FALSE(ctx.PageBuffer.contains(QStringLiteral("slow page")));
    EXPECT_TRUE(ctx.PageBuffer.contains(QStringLiteral("story.htm")));
}

TEST_F(PageFetching, RedirectsStayOnTheSiteGivenAndSetTheBase)
{
    server.page(QStringLiteral("news/front.htm"), "<html><a href=\"inner.htm\">Inner story</a></html>");
    server.redirect(QStringLiteral("moved"), server.url(QStringLiteral("news/front.htm")));
    PageFetcher fetcher(ctx, limits);
    ASSERT_TRUE(ExtraireURL(ctx, fetcher, server.url(QStringLiteral("moved"))));
    EXPECT_EQ(ctx.editaddress, server.url(QStringLiteral("news/front.htm")));
    ASSERT_EQ(ctx.Liste2.size(), 1);
    EXPECT_TRUE(ctx.Liste2[0].endsWith(server.url(QStringLiteral("news/inner.htm"))));

    LocalWebServer elsewhere;
    elsewhere.page(QStringLiteral("p"), "<html>elsewhere</html>");
    server.redirect(QStringLiteral("away"), elsewhere.url(QStringLiteral("p")));
    server.redirect(QStringLiteral("loop"), server.url(QStringLiteral("loop")));
    EXPECT_FALSE(GetWeb(ctx, fetcher, server.url(QStringLiteral("away"))));
    EXPECT_TRUE(elsewhere.requests.isEmpty());
    EXPECT_FALSE(GetWeb(ctx, fetcher, server.url(QStringLiteral("loop"))));
    // The first request and the redirects allowed; the network stack may resend one request.
    EXPECT_LE(server.requests.count(QStringLiteral("loop")), limits.maxRedirects + 2);
}

TEST_F(PageFetching, PagesAreDecodedAndCappedInSize)
{
    LocalWebServer::Page latin;
    latin.body = "<html>caf\xE9</html>";
    latin.contentType = "text/html; charset=windows-1252";
    server.set(QStringLiteral("latin"), latin);
    server.page(QStringLiteral("utf8"), "<html><head><meta charset=\"utf-8\"></head>caf\xC3\xA9</html>");
    server.page(QStringLiteral("huge"), QByteArray(300 * 1024, 'a'));
    PageFetcher fetcher(ctx, limits);
    ASSERT_TRUE(GetWeb(ctx, fetcher, server.url(QStringLiteral("latin"))));
    EXPECT_TRUE(ctx.PageBuffer.contains(QStringLiteral("caf\u00e9")));
    ASSERT_TRUE(GetWeb(ctx, fetcher, server.url(QStringLiteral("utf8"))));
    EXPECT_TRUE(ctx.PageBuffer.contains(QStringLiteral("caf\u00e9")));
    ASSERT_TRUE(GetWeb(ctx, fetcher, server.url(QStringLiteral("huge"))));
    EXPECT_LE(ctx.PageBuffer.size(), limits.maxBytes);
    EXPECT_GT(ctx.PageBuffer.size(), 0);
}

TEST_F(PageFetching, FetchPageTextIsBoundedToo)
{
    server.set(QStringLiteral("never"), LocalWebServer::Page { 200, "x", "text/html", {}, 0, true });
    PageFetcher fetcher(ctx, limits);
    EXPECT_EQ(FetchPageText(ctx, fetcher, server.url(QStringLiteral("never"))), QString());
    EXPECT_TRUE(FetchPageText(ctx, fetcher, server.url(QStringLiteral("page.htm")))
                    .contains(QStringLiteral("Story")));
    EXPECT_TRUE(DetectConnexion());
    EXPECT_EQ(DeterminerNav(), DeterminerNav());
}

TEST_F(PageFetching, ANewspaperPageServedWithEveryKindOfLink)
{
    server.page(QStringLiteral("paper/front.htm"),
        "<html><body>\n"
        "<a href=\"http://127.0.0.1/absolute.htm\">Quoted absolute</a>\n"
        "<a href=unquoted.htm>Unquoted</a>\n"
        "<a href=\"/rooted.htm\">Rooted</a>\n"
        "<a href='single.htm'>Single quoted</a>\n"
        "<a href=\"mailto:desk@news.example\">Mail</a>\n"
        "<a href=\"#top\">Top</a>\n"
        "<a href=\"http://127.0.0.1/setup.exe\">Program</a>\n"
        "<a href=\"relative/story.htm\"><img src=\"p.gif\"></a>\n"
        "</body></html>");
    PageFetcher fetcher(ctx, limits);
    ASSERT_TRUE(ExtraireURL(ctx, fetcher, server.url(QStringLiteral("paper/front.htm"))));
    const QString base = server.url(QStringLiteral("paper/"));
    EXPECT_EQ(ctx.Liste2,
        (QStringList {
            QStringLiteral("Quoted absolute     NO TITLE: http://127.0.0.1/absolute.htm"),
            QStringLiteral("Unquoted     NO TITLE: ") + base + QStringLiteral("unquoted.htm"),
            QStringLiteral("Rooted     NO TITLE: ") + server.url(QStringLiteral("rooted.htm")),
            QStringLiteral("Single quoted     NO TITLE: ") + base + QStringLiteral("single.htm"),
            QStringLiteral("NO TITLE: ") + base + QStringLiteral("relative/story.htm"),
        }));
}
