/*
 * Waits for "show.txt" in the program folder and runs the given callback when it turns up, by
 * folder watch or, until that can be set, by a one-second timer.
 */
#include "shell/show_request.h"

#include "core/program_folder.h"

#include <QFile>

ShowRequestWatcher::ShowRequestWatcher(std::function<void()> show, QObject* parent)
    : QObject(parent)
    , m_show(std::move(show))
{
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { take(); });
    m_poll.setInterval(1000);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        // The folder may appear later (a first start makes it): watch it from then on.
        if (m_watcher.addPath(ProgramFolder::path()))
            m_poll.stop();
        take();
    });
    if (!m_watcher.addPath(ProgramFolder::path()))
        m_poll.start();
    // A file written before the watch began raises no change signal, so look once now.
    take();
}

bool ShowRequestWatcher::take()
{
    const QString file = ProgramFolder::file(QStringLiteral("show.txt"));
    if (!QFile::exists(file))
        return false;
    // Removed before the callback runs, so the same request is not served twice; the folder change
    // this causes finds no file.
    QFile::remove(file);
    if (m_show)
        m_show();
    return true;
}
