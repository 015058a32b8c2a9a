/*
 * Fetches one web page at a time over Qt's network stack and leaves its decoded text in the shared
 * NewsContext. cmdaction starts a fetch, request sends one hop, take gathers bytes, onFinished
 * follows a redirect or judges the answer, and complete publishes the outcome and emits finished.
 * A generation number marks each fetch, so late signals and timers of an older one are ignored.
 * The free functions wrap this in a nested event loop, so callers get a plain return value while
 * window events keep running.
 */
#include "news/page_fetcher.h"

#include "core/cp1252.h"
#include "news/link_extractor.h"
#include "news/news_context.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>

namespace {

constexpr qint64 kReadBuffer = 64 * 1024;

bool isWebUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme().toLower() == b.scheme().toLower() && a.host().toLower() == b.host().toLower()
        && a.port(a.scheme().toLower() == QLatin1String("https") ? 443 : 80)
        == b.port(b.scheme().toLower() == QLatin1String("https") ? 443 : 80);
}

// The charset of the HTTP header wins, then what the page itself declares. For example, text/html;
// charset="utf-8"; x is cut at the semicolon to "utf-8" in quotes, then unquoted to utf-8.
QString decodePage(const QByteArray& body, const QByteArray& contentType)
{
    const qsizetype cs = contentType.toLower().indexOf("charset=");
    if (cs >= 0) {
        QByteArray name = contentType.mid(cs + 8).trimmed();
        const qsizetype end = name.indexOf(';');
        if (end >= 0)
            name.truncate(end);
        name = name.trimmed();
        if (name.startsWith('"') && name.endsWith('"') && name.size() >= 2)
            name = name.mid(1, name.size() - 2);
        QStringDecoder decoder(name.constData());
        if (decoder.isValid()) {
            QString text = decoder.decode(body);
            return text;
        }
    }
    QStringDecoder html = QStringDecoder::decoderForHtml(body);
    if (html.isValid())
        return html.decode(body);
    // Qt's HTML detection answers UTF-8 when it finds no declaration, so this is reached when the
    // page names an encoding Qt cannot decode.
    return fromCp1252(body);
}

}

PageFetcher::PageFetcher(NewsContext& ctx, QObject* parent)
    : PageFetcher(ctx, Limits {}, parent)
{
}

PageFetcher::PageFetcher(NewsContext& ctx, const Limits& limits, QObject* parent)
    : QObject(parent)
    , m_ctx(ctx)
    , m_limits(limits)
    , m_manager(new QNetworkAccessManager(this))
{
}

PageFetcher::~PageFetcher()
{
    // Dropping the reply here cuts its signals before the abort, which would otherwise call into
    // an object being destroyed.
    if (m_reply)
        drop(m_reply);
}

// Ends a reply without reporting anything: no finished is emitted, so a caller that owes an
// outcome must call complete itself.
void PageFetcher::drop(QNetworkReply* reply)
{
    if (reply == m_reply)
        m_reply = nullptr;
    // Must come before abort, which emits finished at once and would re-enter onFinished.
    reply->disconnect(this);
    if (reply->isRunning())
        reply->abort();
    // Deletion is deferred because drop can run inside one of the reply's own signals.
    reply->deleteLater();
}

void PageFetcher::cmdaction()
{
    // A fetch still running is ended first: its reply can no longer reach the buffer.
    if (m_reply)
        drop(m_reply);
    // Timers and lambdas of earlier fetches hold the old number and so do nothing when they fire.
    const quint64 generation = ++m_generation;
    faitAG = false;
    lastOk = false;
    lastError.clear();

    const QUrl url(editaddress, QUrl::StrictMode);
    if (!isWebUrl(url)) {
        // Finished on the next turn of the event loop, as a network answer would be.
        QTimer::singleShot(0, this, [this, generation] {
            if (generation == m_generation)
                complete(false, QString(), QStringLiteral("not a web address"));
        });
        return;
    }
    m_origin = url;
    m_redirects = 0;
    request(url, generation);
    // Started once per fetch, not per hop, so the limit covers the whole chain of redirects.
    QTimer::singleShot(m_limits.timeoutMs, this, [this, generation] {
        if (m_reply && generation == m_generation)
            fail(m_reply, QStringLiteral("time-out"));
    });
}

void PageFetcher::request(const QUrl& url, quint64 generation)
{
    QNetworkRequest request(url);
    // Redirects are followed here, one request each, so that none leaves the site or goes on
    // past the limit.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Solvane"));
    // Pages come as they are: a few small bytes may stand for gigabytes once inflated, and the
    // network stack inflates what it asked to be compressed before anyone can count it.
    request.setRawHeader("Accept-Encoding", "identity");
    QNetworkReply* reply = m_manager->get(request);
    m_reply = reply;
    m_body.clear();
    // The network stack stops reading while this much waits; the bytes are taken as they come.
    reply->setReadBufferSize(kReadBuffer);
    connect(reply, &QNetworkReply::readyRead, this, [this, reply, generation] { take(reply, generation); });
    connect(
        reply, &QNetworkReply::finished, this, [this, reply, generation] { onFinished(reply, generation); });
}

void PageFetcher::take(QNetworkReply* reply, quint64 generation)
{
    if (reply != m_reply || generation != m_generation)
        return;
    // A redirect is followed at once; what it says besides is not read.
    if (redirectTarget(reply).isValid()) {
        onFinished(reply, generation);
        return;
    }
    if (!plainBody(reply)) {
        fail(reply, QStringLiteral("compressed reply refused"));
        return;
    }
    // Reads no more than the room left, so m_body never exceeds maxBytes.
    m_body += reply->read(m_limits.maxBytes - m_body.size());
    // A page over the size limit is read up to it; the rest is not downloaded.
    if (m_body.size() >= m_limits.maxBytes)
        onFinished(reply, generation);
}

QUrl PageFetcher::redirectTarget(const QNetworkReply* reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (status < 300 || status > 399 || !target.isValid())
        return {};
    return reply->url().resolved(target);
}

void PageFetcher::fail(QNetworkReply* reply, const QString& why)
{
    drop(reply);
    m_body.clear();
    complete(false, QString(), why);
}

bool PageFetcher::plainBody(const QNetworkReply* reply)
{
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    return encoding.isEmpty() || encoding == "identity";
}

// Reached from the finished signal, or from take while the reply still runs, for a redirect or a
// full buffer.
void PageFetcher::onFinished(QNetworkReply* reply, quint64 generation)
{
    if (reply != m_reply || generation != m_generation)
        return;
    const QUrl to = redirectTarget(reply);
    if (to.isValid()) {
        drop(reply);
        // With maxRedirects at 3, the third redirect is followed and the fourth refused.
        if (++m_redirects <= m_limits.maxRedirects && isWebUrl(to) && sameOrigin(to, m_origin))
            request(to, generation);
        else
            complete(false, QString(), QStringLiteral("redirect refused"));
        return;
    }
    if (!plainBody(reply)) {
        fail(reply, QStringLiteral("compressed reply refused"));
        return;
    }
    // Clearing m_reply first keeps the time-out from failing a reply that is already being
    // settled.
    m_reply = nullptr;
    reply->disconnect(this);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Past the redirect branch, a reply still running means take stopped at the size limit; the
    // truncated page then counts as a success.
    const bool oversize = reply->isRunning();
    const QNetworkReply::NetworkError early = reply->error();
    QByteArray body = std::exchange(m_body, QByteArray());
    if (reply->isOpen() && (early == QNetworkReply::NoError || oversize))
        body += reply->read(m_limits.maxBytes - body.size());
    const QByteArray contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    const QUrl finalUrl = reply->url();
    // Read before the abort below, which would replace the error with a cancellation.
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    if (reply->isRunning())
        reply->abort();
    reply->deleteLater();

    if ((error != QNetworkReply::NoError && !oversize) || status < 200 || status > 299) {
        // Status 0 means no HTTP answer arrived, so the network error text is reported instead.
        complete(false, QString(), status ? QStringLiteral("HTTP %1").arg(status) : errorText);
        return;
    }
    // The address after redirects becomes the base for the page's relative links; a failed fetch
    // keeps the one asked for.
    editaddress = finalUrl.toString();
    complete(true, decodePage(body, contentType), QString());
}

// Every outcome ends here, and a failure empties PageBuffer. The signal goes last, so a listener
// finds all results in place and may start another fetch.
void PageFetcher::complete(bool ok, const QString& text, const QString& error)
{
    lastOk = ok;
    lastError = error;
    m_ctx.PageBuffer = text;
    m_ctx.editaddress = editaddress;
    faitAG = true;
    MetPret(m_ctx);
    emit finished(ok);
}

namespace {

// Runs window events until the fetcher reports. The fetcher's own time limit ends every fetch.
void waitForFetch(PageFetcher& fetcher)
{
    // No event runs between this test and exec, so the signal cannot slip by unseen. If a newer
    // cmdaction replaces the fetch meanwhile, the wait ends with the newer one's outcome.
    if (fetcher.faitAG)
        return;
    QEventLoop loop;
    QObject::connect(&fetcher, &PageFetcher::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

}

bool GetWeb(NewsContext& ctx, PageFetcher& fetcher, const QString& a)
{
    QString address = a;
    const QString lower = lowerSameLength(a);
    if (!lower.contains(QLatin1String("http://")) && !lower.contains(QLatin1String("https://")))
        address = QStringLiteral("http://") + address;
    fetcher.editaddress = address;
    ctx.editaddress = address;
    ctx.PageReady = false;
    fetcher.cmdaction();
    waitForFetch(fetcher);
    return fetcher.lastOk;
}

// Extraire runs only on success; after a failure the link lists keep what they held.
bool ExtraireURL(NewsContext& ctx, PageFetcher& fetcher, const QString& a)
{
    ctx.PageReady = false;
    if (!GetWeb(ctx, fetcher, a))
        return false;
    Extraire(ctx);
    return true;
}

// Set after failures too: PageReady means the fetch is over, while lastOk tells whether it worked.
void MetPret(NewsContext& ctx)
{
    ctx.PageReady = true;
}

// Unlike GetWeb, adds no scheme, so an address without one fails and gives an empty text. It also
// replaces the page held in ctx.
QString FetchPageText(NewsContext& ctx, PageFetcher& fetcher, const QString& a)
{
    fetcher.editaddress = a;
    fetcher.cmdaction();
    waitForFetch(fetcher);
    return ctx.PageBuffer;
}

bool DetectConnexion()
{
    // Qt's network stack needs no opening; it is always there.
    return true;
}

QString DeterminerNav()
{
    // On Debian-style systems this link leads to the browser chosen as the system default; its
    // existence is not checked here.
    return QStringLiteral("/usr/bin/x-www-browser");
}
