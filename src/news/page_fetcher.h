#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
struct NewsContext;

// Downloads one page at a time into NewsContext::PageBuffer. Every fetch is bounded in time,
// size and redirects; redirects never leave the scheme, host and port of the address given, and
// only http and https are fetched. The size bound counts the bytes as they arrive, however the
// page is sent (chunked or not); pages are asked for uncompressed and a compressed reply is
// refused, so nothing is inflated. Completion always comes (success, error or time-out): the
// buffer is filled, faitAG set and MetPret called. A reply that comes after its fetch ended
// (a later fetch started, or the time ran out) is dropped.
class PageFetcher : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(PageFetcher)

public:
    struct Limits {
        int timeoutMs = 20000;
        qint64 maxBytes = 5 * 1024 * 1024; // a longer page is read up to this size
        int maxRedirects = 5;
    };

    explicit PageFetcher(NewsContext& ctx, QObject* parent = nullptr);
    PageFetcher(NewsContext& ctx, const Limits& limits, QObject* parent = nullptr);
    ~PageFetcher() override;

    QString editaddress; // the address to fetch; afterwards the final address of the page
    bool faitAG = false; // the fetch is done
    bool lastOk = false; // the page came (2xx, within the limits)
    QString lastError; // why it did not

    // Starts the fetch of editaddress.
    void cmdaction();

signals:
    void finished(bool ok);

private:
    // One request of the fetch: the address given, or one it was redirected to.
    void request(const QUrl& url, quint64 generation);
    // Takes what arrived, up to the size limit.
    void take(QNetworkReply* reply, quint64 generation);
    void onFinished(QNetworkReply* reply, quint64 generation);
    // Lets go of a reply: it is ended and reaches nothing any more.
    void drop(QNetworkReply* reply);
    // Ends the fetch without a page.
    void fail(QNetworkReply* reply, const QString& why);
    static bool plainBody(const QNetworkReply* reply);
    // Where a redirect reply sends the fetch; invalid for any other reply.
    static QUrl redirectTarget(const QNetworkReply* reply);
    void complete(bool ok, const QString& text, const QString& error);

    NewsContext& m_ctx;
    Limits m_limits;
    QNetworkAccessManager* m_manager;
    QNetworkReply* m_reply = nullptr;
    QByteArray m_body; // what arrived of the page being fetched
    QUrl m_origin;
    int m_redirects = 0;
    quint64 m_generation = 0;
};

// Fetches `a` (with "http://" in front when it names no web scheme) and waits for it.
// True when the page came; on a failure the buffer is empty, never the page before.
bool GetWeb(NewsContext& ctx, PageFetcher& fetcher, const QString& a);
// GetWeb, then Extraire on the page when it came. True when it came.
bool ExtraireURL(NewsContext& ctx, PageFetcher& fetcher, const QString& a);
// The fetcher's completion call.
void MetPret(NewsContext& ctx);
// Fetches `a` unchanged and returns the page's text ("" when it did not come).
QString FetchPageText(NewsContext& ctx, PageFetcher& fetcher, const QString& a);
// Whether the network functions can be used.
bool DetectConnexion();
// A browser program path that is the same on every machine.
QString DeterminerNav();
