/*
 * Passes a URL to the desktop's handler, or to an installed replacement, once its scheme and host
 * are accepted; a refused URL reaches neither and gives false. The text for a failed open is built
 * separately.
 */
#include "platform/shell_open.h"

#include <QDesktopServices>

namespace {

class DesktopOpener final : public ShellOpen::Opener {
public:
    bool open(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

ShellOpen::Opener* g_opener = nullptr;

}

namespace ShellOpen {

bool isAllowed(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("mailto"))
        return true;
    if (scheme == QLatin1String("file"))
        return url.isLocalFile() && (url.host().isEmpty() || url.host() == QLatin1String("localhost"));
    return false;
}

bool open(const QUrl& url)
{
    if (!isAllowed(url))
        return false;
    if (g_opener)
        return g_opener->open(url);
    static DesktopOpener desktop;
    return desktop.open(url);
}

QString failureText(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (url.isLocalFile())
        return QStringLiteral("No web browser could be started to show this page:\n%1")
            .arg(url.toLocalFile());
    if (scheme == QLatin1String("mailto"))
        return QStringLiteral("No e-mail program could be started to write to:\n%1").arg(url.path());
    // User info is removed so that a name or password in the URL is not shown.
    return QStringLiteral("No web browser could be started to open:\n%1")
        .arg(url.toDisplayString(QUrl::RemoveUserInfo));
}

void install(Opener* opener)
{
    // The pointer is not owned: it must stay valid while installed, and null brings back the
    // desktop's handler.
    g_opener = opener;
}

}
