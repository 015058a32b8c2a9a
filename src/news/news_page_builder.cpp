/*
 * Builds one page per newspaper and shows them in the browser one after another. FetcherPages
 * drives the run: it refreshes the templates, fetches each front page with its frames, has
 * Comparer choose the links, fills the blank template and opens the frameset page. The steps pass
 * data on through the shared NewsContext, which later fetches overwrite, so values needed
 * afterwards are copied first. Fetches and waits let window events run, hence AlarmStopped is
 * asked again before each paper.
 */
#include "news/news_page_builder.h"

#include "core/app_state.h"
#include "core/program_folder.h"
#include "core/trap.h"
#include "news/link_extractor.h"
#include "news/link_memory.h"
#include "news/news_context.h"
#include "news/news_port.h"
#include "news/page_fetcher.h"
#include "news/page_opener.h"
#include "news/page_text.h"

#include <QFile>
#include <QHostAddress>
#include <QSaveFile>
#include <QUrl>

#include <cmath>

namespace {

const QChar kPilcrow(0xB6);

QUrl webUrl(const QString& a)
{
    return QUrl(a, QUrl::StrictMode);
}

// Same scheme, host and port.
bool sameSite(const QString& a, const QString& b)
{
    const QUrl ua = webUrl(a);
    const QUrl ub = webUrl(b);
    return ua.isValid() && ub.isValid() && !ua.host().isEmpty()
        && ua.scheme().compare(ub.scheme(), Qt::CaseInsensitive) == 0
        && ua.host().compare(ub.host(), Qt::CaseInsensitive) == 0 && ua.port(80) == ub.port(80);
}

// A list item as the page's script reads it back from the element's text: markup escaped,
// and no pilcrow that would split the item in two.
QString nameItem(const QString& n)
{
    QString text = n;
    text.replace(kPilcrow, QLatin1Char(' '));
    return PageText::htmlEscaped(text);
}

QString addressItem(const QString& a)
{
    QString text = a;
    text.replace(kPilcrow, QLatin1String("%C2%B6"));
    return PageText::htmlEscaped(text);
}

QString readPage(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.read(1024 * 1024));
}

}

NewsPageBuilder::NewsPageBuilder(AppState& state, NewsContext& ctx, PageFetcher& fetcher, PageOpener& opener,
    NewsPort& port, NewsWaiter& waiter, QString folder, QString templateSite)
    : m_state(state)
    , m_ctx(ctx)
    , m_fetcher(fetcher)
    , m_opener(opener)
    , m_port(port)
    , m_waiter(waiter)
    , m_folder(std::move(folder))
    , m_site(std::move(templateSite))
{
}

const QStringList& NewsPageBuilder::templateNames()
{
    // blank.htm must stay last: FetcherPages takes that template straight from PageBuffer after
    // the loop, and a later fetch would have replaced it there.
    static const QStringList names = { QStringLiteral("frameset.htm"), QStringLiteral("frameset2.htm"),
        QStringLiteral("aff.htm"), QStringLiteral("blank.htm") };
    return names;
}

QString NewsPageBuilder::waitNoticeText(qint64 seconds)
{
    return QStringLiteral("Allowing") + (seconds >= 0 ? QStringLiteral(" ") : QString())
        + QString::number(seconds) + QStringLiteral(" seconds for pages to load");
}

bool NewsPageBuilder::templateSiteAccepted(const QString& site)
{
    const QUrl url = webUrl(site);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    // Plain http is accepted just for a host written as a loopback number such as 127.0.0.1.
    // QHostAddress does not look names up, so localhost is refused.
    return scheme == QLatin1String("http") && QHostAddress(url.host()).isLoopback();
}

QString NewsPageBuilder::fileFor(const QString& name) const
{
    return m_folder + QLatin1Char('/') + name;
}

// Works on its own copy of the text, so TronquerPass leaves the caller's string alone. QSaveFile
// replaces the target on commit, so a failed write keeps the former page on disk and raises
// AppError.
void NewsPageBuilder::writePage(const QString& name, QString text) const
{
    PageText::TronquerPass(text);
    QSaveFile file(fileFor(name));
    if (!file.open(QIODevice::WriteOnly) || file.write((text + QLatin1String("\r\n")).toUtf8()) < 0
        || !file.commit())
        throw AppError(ErrorNumber::PathFileAccess, file.errorString());
}

QString NewsPageBuilder::storedBlankTemplate() const
{
    // blank.htm in the folder is overwritten with each paper's filled page, so the unfilled
    // template is kept as blankcopy.htm. A copy that is missing or lacks the address placeholder
    // gives way to the supplied file.
    QString text = readPage(fileFor(QStringLiteral("blankcopy.htm")));
    if (!text.contains(QLatin1String("LISTELONGSLV")))
        text = readPage(ProgramFolder::suppliedDataPath() + QStringLiteral("/blank.htm"));
    PageText::TronquerPass(text);
    return text;
}

void NewsPageBuilder::FetcherPages()
{
    trapped(QStringLiteral("FetcherPages"), [&](int& line) {
        line = 10;
        m_ctx.ListeComp.clear();
        m_ctx.Liste2.clear();
        m_ctx.FramesetFound = false;
        line = 20;
        if (m_state.record.AMakeVisible == 1)
            m_port.showMainWindow();
        if (m_state.AlarmStopped)
            return;

        line = 30;
        bool blankCame = false;
        if (templateSiteAccepted(m_site)) {
            for (const QString& name : templateNames()) {
                const bool came = GetWeb(m_ctx, m_fetcher, m_site + name);
                // Reset for each template, so after the loop it is true just when the last one,
                // blank.htm, was accepted and still sits in PageBuffer.
                blankCame = false;
                // A page without the end marker, such as a download cut short, does not replace
                // the stored template.
                if (came && m_ctx.PageBuffer.contains(PageText::kEndMarker)) {
                    writePage(name == QLatin1String("blank.htm") ? QStringLiteral("blankcopy.htm") : name,
                        m_ctx.PageBuffer);
                    PageText::TronquerPass(m_ctx.PageBuffer);
                    blankCame = name == QLatin1String("blank.htm");
                }
            }
        }
        line = 40;
        // A blank template that did not come is taken from the stored copy, never from
        // whatever page the buffer holds.
        const QString T = blankCame ? m_ctx.PageBuffer : storedBlankTemplate();

        const QStringList papers = m_state.Adresses;
        for (const QString& entry : papers) {
            line = 50;
            m_ctx.FrameBusting = false;
            m_ctx.ListeDef.clear();
            m_ctx.Liste2.clear();
            m_ctx.ListeComp.clear();
            if (m_state.AlarmStopped)
                return;
            const QString u = GetURL(entry);
            const bool came = ExtraireURL(m_ctx, m_fetcher, u);
            // Kept now, since every frame fetch below overwrites editaddress and the frames must
            // be compared with the paper's own page.
            const QString pageAddress = m_ctx.editaddress;
            line = 60;
            if (!m_ctx.Frames.isEmpty() || m_ctx.FramesetFound) {
                const QStringList frames = m_ctx.Frames;
                for (const QString& frame : frames) {
                    // Frames are read only from the newspaper's own site.
                    if (sameSite(frame, pageAddress))
                        ExtraireURL(m_ctx, m_fetcher, frame);
                }
                m_ctx.Frames.clear();
                m_ctx.FramesetFound = false;
            }
            line = 70;
            // A page that did not come leaves the newspaper's memory as it was.
            if (came)
                Comparer(m_ctx, u, m_folder);

            line = 80;
            // Both lists open with a pilcrow and close each item with one, and item n of one
            // belongs to item n of the other. With one link B named News they read ¶home
            // address¶B¶ and ¶Home¶News¶. When the page did not come, ListeDef is empty and Home
            // stands alone.
            QString addresses;
            QString names;
            if (m_ctx.FrameBusting) {
                addresses = kPilcrow;
                names = kPilcrow;
            } else {
                addresses = kPilcrow + addressItem(u) + kPilcrow;
                names = kPilcrow + QStringLiteral("Home") + kPilcrow;
            }
            for (const QString& e : std::as_const(m_ctx.ListeDef)) {
                const QString a = Adresse(e);
                if (lowerSameLength(a.left(7)) != QLatin1String("http://"))
                    continue;
                addresses += addressItem(a) + kPilcrow;
                names += nameItem(nom(e)) + kPilcrow;
            }

            line = 90;
            QString page = T;
            qsizetype at = page.indexOf(QLatin1String("LISTELONGSLV"));
            if (at >= 0)
                page.replace(at, 12, addresses);
            at = page.indexOf(QLatin1String("LISTENOMS"));
            if (at >= 0)
                page.replace(at, 9, names);
            const QString paperName = PageText::htmlEscaped(PageText::GetName(entry));
            // Capped at ten because each search restarts at the beginning: a paper name that
            // itself holds [name] would otherwise be replaced without end.
            for (int i = 0; i < 10; ++i) {
                at = page.indexOf(QLatin1String("[name]"));
                if (at < 0)
                    break;
                page.replace(at, 6, paperName);
            }
            m_ctx.PageBuffer = page;

            line = 100;
            writePage(QStringLiteral("blank.htm"), page);
            m_opener.MontrerPage(fileFor(QStringLiteral("frameset.htm")), 1);
            line = 110;
            // The papers share one blank.htm, so this pause gives the browser time to load it
            // before the next paper overwrites it.
            waitSeconds(m_waiter, 3);
        }

        line = 120;
        // Three seconds for each paper after the first: five papers give 12, one gives 0. An empty
        // list gives -3, and the loop body then runs once, for 1 ms, before its condition fails.
        const qint64 W = 3 * static_cast<qint64>(papers.size()) - 3;
        const qint64 start = m_waiter.nowMs();
        do {
            const qint64 elapsed = m_waiter.nowMs() - start;
            m_port.showWaitNotice(
                waitNoticeText(static_cast<qint64>(std::floor((W * 1000.0 - elapsed) / 1000.0))));
            const qint64 left = W * 1000 - elapsed;
            // One millisecond more than the time left carries the clock past the limit, which the
            // condition still includes: with 300 ms left the slice is 301 ms.
            m_waiter.runEvents(static_cast<int>(qBound(qint64(1), left + 1, qint64(1000))));
        } while (m_waiter.nowMs() - start <= W * 1000);
        m_port.hideWaitNotice();

        line = 130;
        m_port.JouerAlarme();
    });
}
