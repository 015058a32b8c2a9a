#include "news/news_context.h"
#include "news/page_fetcher.h"
#include "news_fakes.h"
#include "support/local_web_server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkProxy>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <atomic>
#include <memory>

#include <gtest/gtest.h>

namespace {

// A raw deflate stream that never ends: one zero byte, then back-references of 258 bytes at
// distance 1 in one fixed-code block, so each 13 bits on the wire stand for 258 zero bytes.
class EndlessZeros {
public:
    EndlessZeros()
    {
        bits(0, 1); // not the last block
        bits(1, 2); // fixed codes
        code(0x30, 8); // the literal 0
    }
    QByteArray next(qsizetype bytes)
    {
        while (m_out.size() < bytes) {
            code(0xC5, 8); // length 258
            code(0, 5); // distance 1
        }
        return std::exchange(m_out, QByteArray());
    }

private:
    void bits(quint32 value, int n)
    {
        for (int i = 0; i < n; ++i) {
            m_byte |= ((value >> i) & 1u) << m_used;
            if (++m_used == 8) {
                m_out.append(char(m_byte));
                m_byte = 0;
                m_used = 0;
            }
        }
    }
    // Huffman codes go on the wire from their first bit.
    void code(quint32 value, int n)
    {
        for (int i = n - 1; i >= 0; --i)
            bits((value >> i) & 1u, 1);
    }
    QByteArray m_out;
    quint32 m_byte = 0;
    int m_used = 0;
};

// An HTTP server on 127.0.0.1 whose one page never ends: a chunked body, or a gzip stream of
// zeros. It runs in a thread of its own and writes as fast as the connection takes the bytes, as
// a server elsewhere would, and gives up after `safetyLimit` bytes so that a client without a
// bound cannot eat the machine's memory.
class EndlessServer {
public:
    enum class Body { Chunked, Gzip };

    EndlessServer(Body body, qint64 safetyLimit)
        : m_body(body)
        , m_limit(safetyLimit)
    {
        m_thread.start();
        QMetaObject::invokeMethod(
            &m_context,
            [this] {
                m_server = new QTcpServer(&m_context);
                QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this] {
                    while (QTcpSocket* s = m_server->nextPendingConnection())
                        serve(s);
                });
                m_server->listen(QHostAddress::LocalHost, 0);
                m_port = m_server->serverPort();
            },
            Qt::BlockingQueuedConnection);
    }
    ~EndlessServer()
    {
        QMetaObject::invokeMethod(
            &m_context, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1/endless").arg(m_port); }
    bool ended() const { return closedByClient || limitReached; }

    std::atomic<qint64> sent { 0 }; // body bytes handed to the connection
    std::atomic<bool> closedByClient { false }; // the client closed the connection while the body went on
    std::atomic<bool> limitReached { false }; // the client kept taking bytes up to the safety limit

private:
    struct Context : QObject {
        explicit Context(QThread* thread) { moveToThread(thread); }
    };

    void serve(QTcpSocket* socket)
    {
        auto request = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
            const bool started = request->contains("\r\n\r\n");
            *request += socket->readAll();
            if (started || !request->contains("\r\n\r\n"))
                return;
            QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n";
            head += m_body == Body::Chunked ? "Transfer-Encoding: chunked\r\n" : "Content-Encoding: gzip\r\n";
            head += "Connection: close\r\n\r\n";
            if (m_body == Body::Gzip)
                head += QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
            socket->write(head);
            more(socket);
        });
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] { more(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            if (!limitReached)
                closedByClient = true;
            socket->deleteLater();
        });
    }

    // Keeps the connection full, never much more.
    void more(QTcpSocket* socket)
    {
        while (!limitReached && socket->state() == QAbstractSocket::ConnectedState
            && socket->bytesToWrite() < 256 * 1024) {
            if (sent >= m_limit) {
                limitReached = true;
                socket->abort();
                return;
            }
            QByteArray piece;
            if (m_body == Body::Chunked) {
                const QByteArray data(64 * 1024, 'a');
                piece = QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
            } else {
                piece = m_zeros.next(16 * 1024);
            }
            sent += piece.size();
            socket->write(piece);
        }
    }

    Body m_body;
    qint64 m_limit;
    QThread m_thread;
    Context m_context { &m_thread };
    QTcpServer* m_server = nullptr;
    quint16 m_port = 0;
    EndlessZeros m_zeros;
};

// The limits allow 65,536 bytes and 3 redirects, and a reply held back for 1500 ms already counts
// as failed. Tests that depend on slow or huge pages are sized against these numbers.
class PageFetching : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without this, a proxy configured on the machine could take the requests meant for the
        // local server.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(server.listening());
        server.page(QStringLiteral("page.htm"), "<html><a href=\"story.htm\">Story</a></html>");
    }

    // Runs events until `done` or a generous deadline (a safety net, not a measurement).
    static void runUntil(const std::function<bool()>& done)
    {
        // Reaching the deadline is not reported here; the caller's own expectations have to notice
        // that the condition never came true.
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
    // An upper-case prefix counts as a prefix, so no second one is put in front.
    EXPECT_TRUE(GetWeb(ctx, fetcher, QStringLiteral("HTTP://") + withoutScheme));
    EXPECT_TRUE(ctx.PageBuffer.contains(QStringLiteral("story.htm")));
    EXPECT_TRUE(ctx.PageReady);
    EXPECT_EQ(server.requests, (QStringList { QStringLiteral("page.htm"), QStringLiteral("page.htm") }));
}

TEST_F(PageFetching, FailuresCompleteWithAnEmptyBufferNeverThePageBefore)
{
    // The last flag makes the server accept the request and never answer.
    server.set(QStringLiteral("never"), LocalWebServer::Page { 200, "x", "text/html", {}, 0, true });
    LocalWebServer closed;
    const QString refused = closed.url(QStringLiteral("x"));
    // Gives up the port so that the saved address is refused. The object is then rebuilt in the
    // same storage, because its destructor runs once more at the end of the scope and needs a live
    // object.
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
        // A good page is loaded first so that the buffer has something in it; only then does an
        // empty buffer prove that the failure cleared it.
        ASSERT_TRUE(GetWeb(ctx, fetcher, server.url(QStringLiteral("page.htm"))));
        // The successful fetch left this true, so it is reset to show that the failing fetch sets
        // it again. Completion is signalled on failure too, and code waiting for it does not hang.
        ctx.PageReady = false;
        fetcher.editaddress = c.address;
        EXPECT_FALSE(GetWeb(ctx, fetcher, c.address));
        EXPECT_TRUE(ctx.PageReady);
        EXPECT_TRUE(fetcher.faitAG);
        EXPECT_TRUE(ctx.PageBuffer.isEmpty());
        // With no page there are no links: the extraction fails and leaves an empty list, not the
        // links of an earlier page.
        EXPECT_FALSE(ExtraireURL(ctx, fetcher, c.address));
        EXPECT_TRUE(ctx.Liste2.isEmpty());
    }
}

TEST_F(PageFetching, ALateReplyNeverFillsTheNextFetch)
{
    LocalWebServer::Page slow;
    slow.body = "<html>the slow page</html>";
    // Longer than the fetch is allowed to take, so the first call gives up while the server still
    // owes its answer.
    slow.delayMs = 1500;
    server.set(QStringLiteral("slow"), slow);
    PageFetcher fetcher(ctx, limits);
    EXPECT_FALSE(GetWeb(ctx, fetcher, server.url(QStringLiteral("slow"))));
    EXPECT_TRUE(GetWeb(ctx, fetcher, server.url(QStringLiteral("page.htm"))));
    runUntil([&] { return server.answered >= 2; }); // the slow answer has been written by now
    // One more round of events gives the late bytes a chance to arrive before the buffer is
    // checked.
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
    // The first request and the redirects allowed, none after the fetch ended.
    QCoreApplication::processEvents();
    EXPECT_EQ(server.requests.count(QStringLiteral("loop")), limits.maxRedirects + 1);
}

TEST_F(PageFetching, PagesAreDecodedAndCappedInSize)
{
    // The single byte E9 is é in windows-1252 and not valid UTF-8 here, so the charset in the
    // header must be used.
    LocalWebServer::Page latin;
    latin.body = "<html>caf\xE9</html>";
    latin.contentType = "text/html; charset=windows-1252";
    server.set(QStringLiteral("latin"), latin);
    // Here the charset is named in the page itself; C3 A9 is é in UTF-8 and would become two
    // characters in windows-1252.
    server.page(QStringLiteral("utf8"), "<html><head><meta charset=\"utf-8\"></head>caf\xC3\xA9</html>");
    server.page(QStringLiteral("huge"), QByteArray(300 * 1024, 'a'));
    PageFetcher fetcher(ctx, limits);
    ASSERT_TRUE(GetWeb(ctx, fetcher, server.url(QStringLiteral("latin"))));
    EXPECT_TRUE(ctx.PageBuffer.contains(QStringLiteral("caf\u00e9")));
    ASSERT_TRUE(GetWeb(ctx, fetcher, server.url(QStringLiteral("utf8"))));
    EXPECT_TRUE(ctx.PageBuffer.contains(QStringLiteral("caf\u00e9")));
    // An oversized page is cut, not refused: 307,200 bytes are served, the call succeeds and at
    // most 65,536 characters are kept.
    ASSERT_TRUE(GetWeb(ctx, fetcher, server.url(QStringLiteral("huge"))));
    EXPECT_LE(ctx.PageBuffer.size(), limits.maxBytes);
    EXPECT_GT(ctx.PageBuffer.size(), 0);
}

TEST_F(PageFetching, FetchPageTextIsBoundedToo)
{
    server.set(QStringLiteral("never"), LocalWebServer::Page { 200, "x", "text/html", {}, 0, true });
    PageFetcher fetcher(ctx, limits);
    // A page that never arrives gives an empty text instead of blocking the caller.
    EXPECT_EQ(FetchPageText(ctx, fetcher, server.url(QStringLiteral("never"))), QString());
    EXPECT_TRUE(FetchPageText(ctx, fetcher, server.url(QStringLiteral("page.htm")))
                    .contains(QStringLiteral("Story")));
    EXPECT_TRUE(DetectConnexion());
    // The value depends on the machine, so the test asks only that two calls agree.
    EXPECT_EQ(DeterminerNav(), DeterminerNav());
}

TEST_F(PageFetching, ANewspaperPageServedWithEveryKindOfLink)
{
    // Eight links, five of which are kept. The mail link, the link within the page and the .exe
    // are dropped.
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
    // Entries keep the page's order. Relative links resolve under paper/, while "/rooted.htm"
    // resolves at the server's root. The image link has no text, so its entry starts directly with
    // the "NO TITLE" part.
    EXPECT_EQ(ctx.Liste2,
        (QStringList {
            QStringLiteral("Quoted absolute     NO TITLE: http://127.0.0.1/absolute.htm"),
            QStringLiteral("Unquoted     NO TITLE: ") + base + QStringLiteral("unquoted.htm"),
            QStringLiteral("Rooted     NO TITLE: ") + server.url(QStringLiteral("rooted.htm")),
            QStringLiteral("Single quoted     NO TITLE: ") + base + QStringLiteral("single.htm"),
            QStringLiteral("NO TITLE: ") + base + QStringLiteral("relative/story.htm"),
        }));
}

// A page without an end, sent in chunks or as a small stream that inflates without end: the
// fetcher stops reading at its size limit and ends the connection, and what it holds stays
// within the limit.
TEST_F(PageFetching, AnEndlessPageIsCutAtTheLimitWhateverItsEncoding)
{
    struct Case {
        const char* name;
        EndlessServer::Body body;
        bool pageKept; // a plain page is kept up to the limit; a compressed one is refused
    };
    const Case cases[] = {
        { "endless chunked body", EndlessServer::Body::Chunked, true },
        { "gzip stream that inflates without end", EndlessServer::Body::Gzip, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageFetcher::Limits program; // the limits the program fetches with
        program.timeoutMs = 60000; // only the size limit may end these fetches
        // What the connection itself holds (socket buffers, the server's lead) comes on top of
        // what the fetcher takes. Each byte of the gzip stream inflates to about 160.
        const qint64 bound
            = c.body == EndlessServer::Body::Gzip ? 8 * 1024 * 1024 : program.maxBytes + 32 * 1024 * 1024;
        EndlessServer endless(c.body, bound);
        PageFetcher fetcher(ctx, program);
        EXPECT_EQ(GetWeb(ctx, fetcher, endless.url()), c.pageKept) << fetcher.lastError.toStdString();
        runUntil([&] { return endless.ended(); });

        EXPECT_TRUE(endless.closedByClient) << "the fetcher did not end the reply";
        EXPECT_FALSE(endless.limitReached) << "the fetcher took " << endless.sent.load() << " bytes";
        EXPECT_LE(ctx.PageBuffer.size(), program.maxBytes);
        if (c.pageKept)
            EXPECT_GT(ctx.PageBuffer.size(), 0);
        else
            EXPECT_TRUE(ctx.PageBuffer.isEmpty());
    }
}
