#pragma once

#include <QString>
#include <QStringList>

class NewsPort;
class NewsWaiter;
class PageFetcher;
class PageOpener;
struct AppState;
struct NewsContext;

// Builds the morning news page: fetches the page templates, then for each newspaper its front
// page (and its frames), keeps the links that are new since the last visit, writes them into
// "blank.htm" of the program folder and shows "frameset.htm"; after a final wait the alarm sounds.
class NewsPageBuilder {
public:
    // templateSite: where the templates are fetched from, ending with "/". Templates run as
    // local pages, so only an https site (or one on this machine) is used; otherwise, and when
    // a fetch fails, the stored copies in `folder` serve.
    NewsPageBuilder(AppState& state, NewsContext& ctx, PageFetcher& fetcher, PageOpener& opener,
        NewsPort& port, NewsWaiter& waiter, QString folder, QString templateSite);

    // Builds and shows the page, until the alarm is stopped (then it ends where it is).
    void FetcherPages();

    static const QStringList& templateNames(); // "frameset.htm", "frameset2.htm", "aff.htm", "blank.htm"
    // "Allowing" + the seconds as printed (a blank before a number that is not negative) + ...
    static QString waitNoticeText(qint64 seconds);
    // Whether templates may be fetched from the site: https, or http on this machine.
    static bool templateSiteAccepted(const QString& site);

private:
    QString fileFor(const QString& name) const;
    void writePage(const QString& name, QString text) const;
    QString storedBlankTemplate() const;

    AppState& m_state;
    NewsContext& m_ctx;
    PageFetcher& m_fetcher;
    PageOpener& m_opener;
    NewsPort& m_port;
    NewsWaiter& m_waiter;
    QString m_folder;
    QString m_site;
};
