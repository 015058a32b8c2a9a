/*
 * Decides which browser program opens an address and whether that address may be opened at all,
 * then hands it over. MontrerPage looks up the stored browser, lets DetectBrowser replace one that
 * cannot be used, and passes the address through checkedAddress before starting the program; the
 * value "DEFAULT" sends it to MontrerPageDefault and the desktop's opener instead. DetectBrowser
 * asks the XDG files first and the candidate list after that. AfficherNews feeds the newspaper
 * entries through MontrerPage one by one. The browser choice lives in m_state.settings, so a
 * replacement made in one call is what the next call starts from.
 */
#include "news/page_opener.h"

#include "core/app_state.h"
#include "core/number_text.h"
#include "core/program_folder.h"
#include "core/text_helpers.h"
#include "news/link_extractor.h"
#include "news/news_port.h"
#include "platform/shell_open.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <sys/stat.h>

namespace {

enum class Lookup { Found, NotFound, Failed };

// A completed lookup that finds nothing differs from one that cannot be made at all.
Lookup lookUp(const QString& program)
{
    const QString p = NumberText::trimBlanks(program);
    if (p.isEmpty())
        return Lookup::NotFound;
    // A bare name is searched for in PATH and gives Found or NotFound; Failed can only come from
    // the stat call below.
    if (!p.contains(QLatin1Char('/')))
        return QStandardPaths::findExecutable(p).isEmpty() ? Lookup::NotFound : Lookup::Found;
    struct stat st;
    if (::stat(QFile::encodeName(p).constData(), &st) == 0)
        return S_ISREG(st.st_mode) ? Lookup::Found : Lookup::NotFound;
    // An absent file or path component is a plain NotFound. Any other error, such as a folder that
    // may not be searched (EACCES), is Failed, which starts the repair loop in MontrerPage.
    return (errno == ENOENT || errno == ENOTDIR) ? Lookup::NotFound : Lookup::Failed;
}

bool isExecutableFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// Both paths are made canonical first, so ".." and symbolic links are resolved before the
// comparison. A path that does not exist has an empty canonical form and counts as outside.
bool insideFolder(const QString& path, const QString& folder)
{
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonicalFolder.isEmpty() || canonical.isEmpty())
        return false;
    // The added slash keeps sibling folders out: with folder "/opt/app", "/opt/app/a.html" matches
    // but "/opt/app2/a.html" does not.
    return canonical.startsWith(canonicalFolder + QLatin1Char('/'));
}

// The program of an Exec line that is just a program and at most one field code ("firefox %u");
// "" for anything more (wrappers such as "env ..." or "flatpak run ..." take their own arguments).
QString simpleExecProgram(const QString& exec)
{
    QString e = exec.trimmed();
    QString program;
    // A quoted program may contain blanks: "/opt/my app/run" in quotes followed by %u gives the
    // program /opt/my app/run and the rest "%u". A missing closing quote gives "".
    if (e.startsWith(QLatin1Char('"'))) {
        const qsizetype end = e.indexOf(QLatin1Char('"'), 1);
        if (end < 0)
            return QString();
        program = e.mid(1, end - 1);
        e = e.mid(end + 1).trimmed();
    } else {
        program = e.section(QLatin1Char(' '), 0, 0);
        e = e.section(QLatin1Char(' '), 1).trimmed();
    }
    static const QStringList codes = { QString(), QStringLiteral("%u"), QStringLiteral("%U"),
        QStringLiteral("%f"), QStringLiteral("%F") };
    // What is left after the program must be nothing or one listed code. "firefox --new-window %u"
    // leaves "--new-window %u", which is not in the list, so the result is "".
    if (!codes.contains(e) || program.isEmpty() || program.contains(QLatin1Char('%')))
        return QString();
    return program;
}

// The value of key in [group] of a desktop-style key file; "" when absent. Only the first
// 64 KB are read: these are small files.
QString keyFileValue(const QString& path, const QString& group, const QString& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QStringList lines = QString::fromUtf8(file.read(64 * 1024)).split(QLatin1Char('\n'));
    bool inGroup = false;
    for (QString line : lines) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Each header line switches the state, so a key of the same name in another group is
            // passed over. Within the wanted group the first match wins.
            inGroup = line == QLatin1Char('[') + group + QLatin1Char(']');
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).trimmed() == key)
            return line.mid(eq + 1).trimmed();
    }
    return QString();
}

// The user's own folder comes first, so it takes precedence over the system folders. A variable
// that is set but empty counts as unset, and dirsDefault is a colon-separated list like the
// variable it replaces.
QStringList xdgDirs(
    const char* homeVar, const QString& homeDefault, const char* dirsVar, const QString& dirsDefault)
{
    QStringList out;
    const QString home = qEnvironmentVariable(homeVar);
    out << (home.isEmpty() ? QDir::homePath() + homeDefault : home);
    const QString dirs = qEnvironmentVariable(dirsVar);
    out << (dirs.isEmpty() ? dirsDefault : dirs).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return out;
}

}

bool QProcessStarter::startDetached(const QString& program, const QStringList& arguments, int windowStyle)
{
    (void)windowStyle;
    return QProcess::startDetached(program, arguments);
}

BrowserSearch BrowserSearch::standard()
{
    BrowserSearch s;
    s.names = { QStringLiteral("x-www-browser"), QStringLiteral("firefox"), QStringLiteral("firefox-esr"),
        QStringLiteral("chromium"), QStringLiteral("google-chrome"), QStringLiteral("epiphany-browser") };
    s.folders = { QStringLiteral("/usr/bin"), QStringLiteral("/usr/local/bin"), QStringLiteral("/snap/bin"),
        QDir::homePath() + QStringLiteral("/.local/bin") };
    return s;
}

// Only the first "@" splits, so "Paper @ mailto:a@b" gives "mailto:a@b". The name itself therefore
// must not contain one.
QString GetURL(const QString& entry)
{
    const qsizetype p = entry.indexOf(QLatin1Char('@'));
    if (p < 0)
        return QString();
    return NumberText::trimBlanks(entry.mid(p + 1));
}

QString checkedAddress(const QString& a, QString* why)
{
    const QString text = NumberText::trimBlanks(a);
    const QString lower = lowerSameLength(text);
    // Sets the reason and yields the empty result in one step. On success *why is left untouched,
    // so callers must test the returned text and not the reason.
    auto no = [why](const QString& reason) {
        if (why)
            *why = reason;
        return QString();
    };
    if (lower.startsWith(QLatin1String("http://")) || lower.startsWith(QLatin1String("https://"))
        || lower.startsWith(QLatin1String("mailto:"))) {
        const QUrl url(text, QUrl::StrictMode);
        if (!ShellOpen::isAllowed(url))
            return no(QStringLiteral("not a valid address"));
        return text;
    }
    QString path;
    if (lower.startsWith(QLatin1String("file:"))) {
        const QUrl url(text, QUrl::StrictMode);
        if (!ShellOpen::isAllowed(url))
            return no(QStringLiteral("not a valid address"));
        // The folder check needs the decoded path: percent escapes in the URL are resolved here,
        // before insideFolder sees it.
        path = url.toLocalFile();
    } else if (text.startsWith(QLatin1Char('/'))) {
        path = text;
    } else {
        return no(QStringLiteral("not a web, e-mail or local page address"));
    }
    // A page must exist to pass, because insideFolder rejects a path it cannot resolve. The text
    // returned afterwards is the trimmed input, not the canonical path.
    if (!insideFolder(path, ProgramFolder::path()) && !insideFolder(path, ProgramFolder::suppliedDataPath()))
        return no(QStringLiteral("not one of Solvane's own pages"));
    return text;
}

QString desktopDefaultBrowser()
{
    const QStringList config = xdgDirs(
        "XDG_CONFIG_HOME", QStringLiteral("/.config"), "XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    const QStringList data = xdgDirs("XDG_DATA_HOME", QStringLiteral("/.local/share"), "XDG_DATA_DIRS",
        QStringLiteral("/usr/local/share:/usr/share"));
    QStringList lists;
    for (const QString& d : config)
        lists << d + QStringLiteral("/mimeapps.list");
    for (const QString& d : data)
        lists << d + QStringLiteral("/applications/mimeapps.list");

    QString entry;
    for (const QString& list : std::as_const(lists)) {
        if (!QFileInfo::exists(list))
            continue;
        const QString value = keyFileValue(
            list, QStringLiteral("Default Applications"), QStringLiteral("x-scheme-handler/http"));
        const QString first = value.section(QLatin1Char(';'), 0, 0).trimmed();
        // The value can be a list such as "a.desktop;b.desktop", of which only the first counts. A
        // name with a slash is skipped, as it is appended to the applications folders below; the
        // next list is then tried.
        if (!first.isEmpty() && !first.contains(QLatin1Char('/'))) {
            entry = first;
            break;
        }
    }
    if (entry.isEmpty())
        return QString();
    // The first folder that holds the desktop file settles the answer, even when its program
    // cannot be started directly. If no folder has it, the result is "" and DetectBrowser goes on
    // to its candidates.
    for (const QString& d : data) {
        const QString desktop = d + QStringLiteral("/applications/") + entry;
        if (!QFileInfo::exists(desktop))
            continue;
        const QString program = simpleExecProgram(
            keyFileValue(desktop, QStringLiteral("Desktop Entry"), QStringLiteral("Exec")));
        const QString path = program.startsWith(QLatin1Char('/'))
            ? (isExecutableFile(program) ? program : QString())
            : (program.isEmpty() ? QString() : QStandardPaths::findExecutable(program));
        // A default this program cannot start by itself is left to the desktop's own opener.
        return path.isEmpty() ? kDefaultBrowser : path;
    }
    return QString();
}

// The four references are kept, not copied, so those objects must outlive the opener.
NewsOpener::NewsOpener(
    AppState& state, NewsPort& port, NewsWaiter& waiter, ProgramStarter& starter, BrowserSearch search)
    : m_state(state)
    , m_port(port)
    , m_waiter(waiter)
    , m_starter(starter)
    , m_search(std::move(search))
{
}

void NewsOpener::refuse(const QString& a, const QString& why)
{
    // Both values go in with one arg call, so a "%1" or "%2" inside the reason or the address is
    // not taken for a placeholder.
    m_port.addLabMess(
        QStringLiteral("This address was not opened (%1): %2").arg(why, a), QStringLiteral("alert"));
}

bool NewsOpener::MontrerPageDefault(const QString& a)
{
    if (NumberText::trimBlanks(a).isEmpty())
        return false;
    QString why;
    const QString text = checkedAddress(a, &why);
    if (text.isEmpty()) {
        refuse(a, why);
        return false;
    }
    // A plain path goes through fromLocalFile because "#", "?" or "%" in a file name would
    // otherwise be read as URL syntax.
    const QUrl url
        = text.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(text) : QUrl(text, QUrl::StrictMode);
    return ShellOpen::open(url);
}

bool NewsOpener::MontrerPage(const QString& a, int EtatF)
{
    // This is a reference to the setting itself: what DetectBrowser stores is seen here at once,
    // and the fallback name assigned below is kept too.
    QString& browser = m_state.settings.Browser;
    if (browser == kDefaultBrowser)
        return MontrerPageDefault(a);

    Lookup found = lookUp(browser);
    // Only a lookup that failed is repaired here, at most three times. When detection returns the
    // same value, trying again would change nothing, so the generic name is tried once instead.
    for (int repair = 0; found == Lookup::Failed && repair < 3; ++repair) {
        const QString before = browser;
        DetectBrowser();
        if (browser == before) {
            browser = QStringLiteral("x-www-browser");
            found = lookUp(browser);
            break;
        }
        found = lookUp(browser);
    }
    // The empty test must come first, since at(0) needs a character. No new lookup follows:
    // DetectBrowser leaves either "DEFAULT" or a path it has just found executable.
    if (browser.isEmpty() || browser.at(0).unicode() < '!' || found != Lookup::Found)
        DetectBrowser();
    // No browser program anywhere: the desktop's opener takes the address at once.
    if (browser == kDefaultBrowser)
        return MontrerPageDefault(a);

    // Returns without a message of its own. An entry without "@" arrives here as "", and
    // AfficherNews then reports the newspaper as not opened.
    if (a.size() < 3 || a.at(0).unicode() < '!')
        return false;
    QString why;
    const QString address = checkedAddress(a, &why);
    if (address.isEmpty()) {
        refuse(a, why);
        return false;
    }
    // The address is a single argument, and checkedAddress lets it begin only with a known scheme
    // or "/", so the browser cannot read it as an option.
    return m_starter.startDetached(NumberText::trimBlanks(browser), { address }, EtatF == 0 ? 3 : EtatF);
}

void NewsOpener::AfficherNews()
{
    // A Browser setting that points at Solvane itself would start this program instead of showing
    // the page, so it is detected anew.
    const QString own = QFileInfo(m_state.settings.Browser).fileName().toLower();
    if (own == QLatin1String("solvane"))
        DetectBrowser();
    if (m_state.AlarmStopped)
        return;
    if (m_state.record.AMakeVisible == 1)
        m_port.showMainWindow();
    if (m_state.AlarmStopped)
        return;
    if (m_state.settings.FirstTimer < 10000)
        ++m_state.settings.FirstTimer;

    // The loop runs over its own copy, so a change to m_state.Adresses while events are handled
    // does not disturb it.
    const QStringList papers = m_state.Adresses;
    for (const QString& entry : papers) {
        if (m_state.AlarmStopped)
            return;
        const QString address = GetURL(entry);
        if (!MontrerPage(address, 1)) {
            // Without "@" indexOf gives -1, which qMax turns into 0; the name is then empty and
            // the message shows the whole entry.
            const QString name
                = NumberText::trimBlanks(entry.left(qMax<qsizetype>(0, entry.indexOf(QLatin1Char('@')))));
            m_port.addLabMess(QStringLiteral("The newspaper \"%1\" could not be opened: %2")
                                  .arg(name.isEmpty() ? entry : name, address),
                QStringLiteral("alert"));
        }
        m_waiter.runEvents(0);
        if (m_state.record.AMakeVisible == 1)
            m_port.showMainWindow();
        // The pause also follows the last newspaper. A false result ends the run at once, without
        // the final runEvents.
        if (!waitSeconds(m_waiter, 3, [this] { return m_state.AlarmStopped; }))
            return;
    }
    m_waiter.runEvents(0);
}

void NewsOpener::DetectBrowser()
{
    QString& browser = m_state.settings.Browser;
    const QString desktop = desktopDefaultBrowser();
    // "DEFAULT" is not empty either, so a desktop default that cannot be started directly still
    // wins over the candidates.
    if (!desktop.isEmpty()) {
        browser = desktop;
        return;
    }
    for (const QString& name : std::as_const(m_search.names)) {
        for (const QString& folder : std::as_const(m_search.folders)) {
            const QString path = folder + QLatin1Char('/') + name;
            if (isExecutableFile(path)) {
                browser = path;
                return;
            }
        }
    }
    browser = kDefaultBrowser;
}

bool NewsOpener::ChangeBrowser(const QString& chosen)
{
    if (chosen == QLatin1String("cancel"))
        return false;
    QString path = chosen;
    path = Cleaner(path);
    // The check comes before anything is stored, so a refused file leaves the browser and its
    // display name as they were.
    if (!isExecutableFile(path)) {
        m_port.addLabMess(QStringLiteral("This file is not a program and cannot be the browser: ") + path,
            QStringLiteral("alert"));
        return false;
    }
    m_state.settings.Browser = path;
    QString shown = path;
    m_state.settings.BrowserDisplayName = Simplifier(shown);
    return true;
}
