#pragma once

#include <QFileSystemWatcher>
#include <QObject>

class QSocketNotifier;

// Tells when the wall clock jumps: set by hand or by time sync (a timerfd that the kernel
// cancels when the clock is set), or the time zone changes (/etc/localtime replaced). Nothing
// runs in between: no polling.
class WallClockWatch final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(WallClockWatch)
public:
    explicit WallClockWatch(QObject* parent = nullptr);
    ~WallClockWatch() override;

    // The kernel reports clock sets to us.
    bool watchingClockSets() const { return m_fd >= 0; }
    bool watchingZone() const { return !m_zoneWatch.files().isEmpty(); }

signals:
    void changed(); // the clock was set, or the zone changed

private:
    bool arm();
    void readFd();
    void zoneChanged();

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    QFileSystemWatcher m_zoneWatch;
};
