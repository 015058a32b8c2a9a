#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <functional>

// Takes a second start's "show.txt" hand-off as soon as it is written: the program folder is
// watched, and only where it cannot be watched is the file looked for each second.
class ShowRequestWatcher final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(ShowRequestWatcher)
public:
    explicit ShowRequestWatcher(std::function<void()> show, QObject* parent = nullptr);

    bool watching() const { return !m_watcher.directories().isEmpty(); }
    bool polling() const { return m_poll.isActive(); }

    // Removes a waiting "show.txt" and shows the window; false when there was none.
    bool take();

private:
    std::function<void()> m_show;
    QFileSystemWatcher m_watcher;
    QTimer m_poll;
};
