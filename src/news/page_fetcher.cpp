/*
 * Fetches one web page at a time through Qt's network classes and leaves its decoded text in the
 * shared NewsContext. cmdaction starts a fetch, and its outcome, be it a reply, a time-out or an
 * address that is not a web one, goes through complete, which fills the context, sets faitAG and
 * emits finished. GetWeb and FetchPageText wait for that signal in a nested event loop, so other
 * window code runs meanwhile. m_reply and m_generation mark the current fetch, and callbacks of an
 * earlier one do nothing.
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

bool isWebUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    // A missing port counts as the scheme's usual one, so an https address matches the same host
    // with port 443. A change from http to https does not match.
    return a.scheme().toLower() == b.scheme().toLower() && a.host().toLower() == b.host().toLower()
        && a.port(a.scheme().toLower() == QLatin1String("https") ? 443 : 80)
        == b.port(b.scheme().toLower() == QLatin1String("https") ? 443 : 80);
}

QString decodePage(const QByteArray& body, const QByteArray& contentType)
{
    // The header's charset is tried first, then what the HTML declares, then code page 1252. A
    // header value of "utf-8"; x=1 is cut at the semicolon and stripped of its quotes, which
    // leaves utf-8. A name without a decoder falls through to the next source.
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
    if (m_reply) {
        QNetworkReply* reply = m_reply;
        m_reply = nullptr;
        // abort emits finished at once, so the connection is cut first; otherwise onFinished would
        // run on an object being destroyed.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void PageFetcher::cmdaction()
{
    // A fetch still running is ended first: its reply can no longer reach the buffer.
    if (m_reply) {
        QNetworkReply* old = m_reply;
        m_reply = nullptr;
        old->disconnect(this);
        old->abort();
        old->deleteLater();
    }
    // The lambdas below keep this number. If fetch 4 has its answer queued when fetch 5 starts,
    // the queued call finds 4 against 5 and does nothing.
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

    QNetworkRequest request(url);
    // Under this policy Qt follows a redirect when redirectAllowed is emitted, so each hop waits
    // for the handler below.
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(m_limits.maxRedirects);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Solvane"));
    QNetworkReply* reply = m_manager->get(request);
    m_reply = reply;

    connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl& to) {
        if (reply != m_reply)
            return;
        // Each hop is compared with the first address, not with the hop before. With a limit of 5
        // the sixth is aborted, and the abort's finished signal takes the failure to onFinished.
        if (++m_redirects <= m_limits.maxRedirects && isWebUrl(to) && sameOrigin(to, m_origin))
            emit reply->redirectAllowed();
        else
            reply->abort();
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64) {
        // A page over the size limit is read up to it; the rest is not downloaded.
        if (reply == m_reply && received > m_limits.maxBytes)
            onFinished(reply, m_generation);
    });
    connect(
        reply, &QNetworkReply::finished, this, [this, reply, generation] { onFinished(reply, generation); });
    // The limit covers the whole fetch, not a silence between bytes. With reply as the context
    // object, the call is dropped once the reply is deleted.
    QTimer::singleShot(m_limits.timeoutMs, reply, [this, reply, generation] {
        if (reply == m_reply && generation == m_generation) {
            m_reply = nullptr;
            reply->disconnect(this);
            reply->abort();
            reply->deleteLater();
            complete(false, QString(), QStringLiteral("time-out"));
        }
    });
}

void PageFetcher::onFinished(QNetworkReply* reply, quint64 generation)
{
    if (reply != m_reply || generation != m_generation)
        return;
    m_reply = nullptr;
    reply->disconnect(this);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Still running here means that downloadProgress made the call after the size limit was
    // passed. Body, address and error are read before the abort below, which sets an error of its
    // own.
    const bool oversize = reply->isRunning();
    const QNetworkReply::NetworkError early = reply->error();
    QByteArray body;
    if (reply->isOpen() && (early == QNetworkReply::NoError || oversize))
        body = reply->read(m_limits.maxBytes);
    const QByteArray contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    const QUrl finalUrl = reply->url();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    if (reply->isRunning())
        reply->abort();
    reply->deleteLater();

    if ((error != QNetworkReply::NoError && !oversize) || status < 200 || status > 299) {
        // The status is 0 when no HTTP answer came, and Qt's error text is used then; a page not
        // found gives HTTP 404.
        complete(false, QString(), status ? QStringLiteral("HTTP %1").arg(status) : errorText);
        return;
    }
    editaddress = finalUrl.toString();
    complete(true, decodePage(body, contentType), QString());
}

void PageFetcher::complete(bool ok, const QString& text, const QString& error)
{
    lastOk = ok;
    lastError = error;
    // The buffer and address are set before faitAG and finished, since the waiting callers read
    // them as soon as those report the end.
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

bool ExtraireURL(NewsContext& ctx, PageFetcher& fetcher, const QString& a)
{
    ctx.PageReady = false;
    if (!GetWeb(ctx, fetcher, a))
        return false;
    Extraire(ctx);
    return true;
}

void MetPret(NewsContext& ctx)
{
    ctx.PageReady = true;
}

QString FetchPageText(NewsContext& ctx, PageFetcher& fetcher, const QString& a)
{
    // No scheme is added here, so a bare host name is not fetched and gives an empty text.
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
    return QStringLiteral("/usr/bin/x-www-browser");
}
