/*
 * Arms a wake-up from suspend at a UTC time by one of three means, all behind the same supported,
 * arm and disarm calls. SystemResumeTimer picks one on first use and passes later calls to it; the
 * choice, or the failure to find one, holds for the object's life. A timer's destructor gives up
 * its alarm: by closing the descriptor, by closing the helper's input, or by writing 0 to the
 * sysfs file. Failures come back as false, with a text in an optional out string.
 */
#include "platform/resume_timer.h"

#include "platform/clock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace {

// The limit for one line from the helper, not for a whole exchange: each EXPIRED read before a
// reply starts it again.
constexpr int kHelperReplyMs = 3000;

QString errnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

void setReason(QString* out, const QString& text)
{
    if (out)
        *out = text;
}

} // namespace

// One clock with a wakealarm file is enough, so rtc0 without and rtc1 with one gives true. A
// missing folder lists as empty and ends in the same reason as a folder without such a clock.
bool wakeCapableRtcPresent(const QString& rtcRoot, QString* why)
{
    const QDir root(rtcRoot);
    const QStringList clocks
        = root.entryList({ QStringLiteral("rtc*") }, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& rtc : clocks) {
        if (QFileInfo::exists(root.filePath(rtc + QStringLiteral("/wakealarm"))))
            return true;
    }
    setReason(why,
        QStringLiteral("this computer has no real-time clock that can wake it (nothing in %1)").arg(rtcRoot));
    return false;
}

// ---- The program's own alarm timer ----

AlarmTimerFdResumeTimer::~AlarmTimerFdResumeTimer()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Tries to make the descriptor once and keeps the outcome, so supported() and every arm() share
// one timer and a failure is reported again without another attempt.
bool AlarmTimerFdResumeTimer::open(QString* why)
{
    if (!m_tried) {
        m_tried = true;
        m_fd = ::timerfd_create(CLOCK_REALTIME_ALARM, TFD_CLOEXEC | TFD_NONBLOCK);
        // errno is saved at once, because later calls may overwrite it and the reason is built
        // anew on each failed open().
        m_openErrno = m_fd < 0 ? errno : 0;
    }
    if (m_fd >= 0)
        return true;
    if (m_openErrno == EPERM)
        setReason(why, QStringLiteral("the program lacks the CAP_WAKE_ALARM capability"));
    else if (m_openErrno == EINVAL)
        setReason(why, QStringLiteral("the kernel offers no alarm timers"));
    else
        setReason(why, QStringLiteral("no alarm timer: %1").arg(errnoText(m_openErrno)));
    return false;
}

bool AlarmTimerFdResumeTimer::supported(QString* why)
{
    return open(why);
}

bool AlarmTimerFdResumeTimer::arm(const QDateTime& dueUtc, QString* error)
{
    if (!open(error))
        return false;
    if (!dueUtc.isValid()) {
        setReason(error, QStringLiteral("no due time"));
        return false;
    }
    const qint64 ms = dueUtc.toMSecsSinceEpoch();
    itimerspec spec {};
    spec.it_value.tv_sec = static_cast<time_t>(ms / 1000);
    // The remainder in milliseconds becomes nanoseconds: 1700000000250 ms gives 1700000000 s and
    // 250000000 ns.
    spec.it_value.tv_nsec = static_cast<long>((ms % 1000) * 1000000);
    if (spec.it_value.tv_sec <= 0) {
        // Zero would disarm; a time that far back is simply past.
        spec.it_value.tv_sec = 1;
        spec.it_value.tv_nsec = 0;
    }
    // The absolute flag makes a past time expire at once instead of counting from now. Setting the
    // timer again replaces the earlier time, so no disarm is needed first.
    if (::timerfd_settime(m_fd, TFD_TIMER_ABSTIME, &spec, nullptr) != 0) {
        setReason(error, QStringLiteral("the alarm timer refused the time: %1").arg(errnoText(errno)));
        return false;
    }
    return true;
}

void AlarmTimerFdResumeTimer::disarm()
{
    if (m_fd < 0)
        return;
    // An all-zero it_value stops the timer; the descriptor stays open for the next arm().
    itimerspec spec {};
    ::timerfd_settime(m_fd, TFD_TIMER_ABSTIME, &spec, nullptr);
}

// ---- The helper program ----

WakeHelperResumeTimer::WakeHelperResumeTimer(const QString& helperPath)
    : m_path(helperPath)
{
}

// Closing the input asks the helper to end by itself. It gets 2 s for that, then is killed, so
// destruction waits about 3 s at most.
WakeHelperResumeTimer::~WakeHelperResumeTimer()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(2000)) {
        m_process.kill();
        m_process.waitForFinished(1000);
    }
}

QStringList WakeHelperResumeTimer::defaultHelperPaths()
{
    const QString name = QStringLiteral("solvane-wake-helper");
    QStringList paths;
    // applicationDirPath() needs the application object; without one only the fixed places are
    // listed.
    if (QCoreApplication::instance()) {
        const QString dir = QCoreApplication::applicationDirPath();
        paths << dir + QLatin1Char('/') + name
              << QDir::cleanPath(dir + QStringLiteral("/../libexec/solvane/") + name);
    }
    paths << QStringLiteral("/usr/local/libexec/solvane/") + name
          << QStringLiteral("/usr/libexec/solvane/") + name;
    // For a program in /usr/bin the cleaned relative path is already /usr/libexec/solvane/, equal
    // to the last entry. The first occurrence stays, which keeps the order of search.
    paths.removeDuplicates();
    return paths;
}

// Waits for one complete line within a single deadline, however many pieces it arrives in. False
// means a timeout, or a helper that ended without leaving a full line; what it wrote before ending
// can still be read.
bool WakeHelperResumeTimer::readLine(QByteArray* line, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!m_process.canReadLine()) {
        if (m_process.state() != QProcess::Running && m_process.bytesAvailable() == 0)
            return false;
        if (!m_process.waitForReadyRead(static_cast<int>(deadline.remainingTime()))
            || deadline.hasExpired()) {
            // Data may arrive just as the time runs out, so a line that is complete by now still
            // counts.
            if (!m_process.canReadLine())
                return false;
        }
    }
    *line = m_process.readLine().trimmed();
    return true;
}

// Launches the helper at most once and waits for its greeting. Later calls repeat the stored
// result, so a helper that failed or has since ended is not launched again by this object.
bool WakeHelperResumeTimer::start(QString* why)
{
    if (m_started) {
        if (!m_ready)
            setReason(why, m_startError);
        return m_ready;
    }
    m_started = true;
    const QFileInfo info(m_path);
    if (!info.isFile() || !info.isExecutable()) {
        m_startError = QStringLiteral("the wake-up helper is not installed (%1)").arg(m_path);
        setReason(why, m_startError);
        return false;
    }
    m_process.setProgram(m_path);
    m_process.setArguments({});
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // Only standard output carries replies; error output is discarded so that it cannot fill a
    // pipe nobody reads.
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start(QIODevice::ReadWrite);
    QByteArray greeting;
    if (!m_process.waitForStarted(kHelperReplyMs) || !readLine(&greeting, kHelperReplyMs)) {
        m_startError = QStringLiteral("the wake-up helper did not answer (%1)").arg(m_path);
    } else if (greeting == "READY") {
        m_ready = true;
        return true;
    } else if (greeting.startsWith("ERR ")) {
        m_startError
            = QStringLiteral("the wake-up helper cannot arm a timer: %1 (was it given cap_wake_alarm?)")
                  .arg(QString::fromUtf8(greeting.mid(4)));
    } else {
        m_startError = QStringLiteral("the wake-up helper answered something unexpected");
    }
    // Reached by each failed greeting, so no half-started helper stays behind.
    m_process.kill();
    m_process.waitForFinished(1000);
    setReason(why, m_startError);
    return false;
}

// Sends one command and blocks until its reply. An expiry may be reported at any moment, also
// between command and reply, so EXPIRED lines are counted and skipped: EXPIRED then OK adds one to
// m_expiries and returns true.
bool WakeHelperResumeTimer::request(const QByteArray& line, QString* error)
{
    if (!start(error))
        return false;
    if (m_process.state() != QProcess::Running) {
        setReason(error, QStringLiteral("the wake-up helper has ended"));
        return false;
    }
    m_process.write(line + '\n');
    QByteArray reply;
    while (readLine(&reply, kHelperReplyMs)) {
        if (reply == "EXPIRED") {
            ++m_expiries;
            continue;
        }
        if (reply == "OK")
            return true;
        setReason(error,
            reply.startsWith("ERR ") ? QString::fromUtf8(reply.mid(4))
                                     : QStringLiteral("the wake-up helper answered something unexpected"));
        return false;
    }
    setReason(error, QStringLiteral("the wake-up helper did not answer"));
    return false;
}

bool WakeHelperResumeTimer::supported(QString* why)
{
    return start(why);
}

bool WakeHelperResumeTimer::arm(const QDateTime& dueUtc, QString* error)
{
    if (!dueUtc.isValid()) {
        setReason(error, QStringLiteral("no due time"));
        return false;
    }
    // The helper is given whole seconds, so a fraction is dropped; times at or before the epoch
    // become 1, keeping the number positive.
    const qint64 seconds = qMax<qint64>(1, dueUtc.toSecsSinceEpoch());
    return request("ARM " + QByteArray::number(seconds), error);
}

void WakeHelperResumeTimer::disarm()
{
    // Checks m_ready rather than calling start(), so that disarming never launches a helper.
    if (m_ready)
        request("DISARM", nullptr);
}

bool WakeHelperResumeTimer::waitForExpiry(int timeoutMs)
{
    if (!m_ready)
        return false;
    QDeadlineTimer deadline(timeoutMs);
    // Counts from here: expiries already seen by request() do not satisfy this wait. Other lines
    // read meanwhile are dropped.
    const int before = m_expiries;
    QByteArray line;
    while (m_expiries == before && !deadline.hasExpired()) {
        if (!readLine(&line, static_cast<int>(deadline.remainingTime())))
            break;
        if (line == "EXPIRED")
            ++m_expiries;
    }
    return m_expiries > before;
}

// ---- The RTC's sysfs file ----

RtcWakeAlarmResumeTimer::RtcWakeAlarmResumeTimer(const QString& path)
    : m_path(path)
{
}

RtcWakeAlarmResumeTimer::~RtcWakeAlarmResumeTimer()
{
    if (m_armed)
        disarm();
}

// Judged from the file's existence and permissions alone; nothing is written, so an alarm already
// set stays untouched.
bool RtcWakeAlarmResumeTimer::supported(QString* why)
{
    const QFileInfo info(m_path);
    if (!info.exists()) {
        setReason(why, QStringLiteral("no RTC wake alarm at %1").arg(m_path));
        return false;
    }
    if (!info.isWritable()) {
        setReason(why, QStringLiteral("%1 may not be written by this user").arg(m_path));
        return false;
    }
    return true;
}

bool RtcWakeAlarmResumeTimer::writeValue(const QByteArray& value, QString* error)
{
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        setReason(error, QStringLiteral("%1: %2").arg(m_path, file.errorString()));
        return false;
    }
    if (file.write(value + '\n') < 0) {
        setReason(error, QStringLiteral("%1: %2").arg(m_path, file.errorString()));
        return false;
    }
    return true;
}

bool RtcWakeAlarmResumeTimer::arm(const QDateTime& dueUtc, QString* error)
{
    if (!dueUtc.isValid()) {
        setReason(error, QStringLiteral("no due time"));
        return false;
    }
    // An enabled alarm refuses a new one until it is cleared. The new time is given relative
    // to the RTC's own now, which is right whether the RTC keeps UTC or local time.
    if (!writeValue("0", error))
        return false;
    // The old alarm is gone from here on. If the next write fails, or the time has passed, the
    // destructor has nothing to clear.
    m_armed = false;
    // A time 90 s ahead is written as "+90". A time already reached succeeds with no alarm left
    // set.
    const qint64 ahead = Clock::instance().nowUtc().secsTo(dueUtc);
    if (ahead <= 0)
        return true;
    if (!writeValue("+" + QByteArray::number(ahead), error))
        return false;
    m_armed = true;
    return true;
}

void RtcWakeAlarmResumeTimer::disarm()
{
    writeValue("0", nullptr);
    m_armed = false;
}

// ---- The choice ----

namespace {

// The real-time clocks' folder; SOLVANE_RTC_ROOT points tests at a stand-in, as
// SOLVANE_SYSTEM_BUS_ADDRESS does for the system bus.
SystemResumeTimer::Options defaultOptions()
{
    SystemResumeTimer::Options options;
    const QString root = qEnvironmentVariable("SOLVANE_RTC_ROOT");
    if (!root.isEmpty())
        options.rtcRoot = root;
    return options;
}

}

SystemResumeTimer::SystemResumeTimer()
    : SystemResumeTimer(defaultOptions())
{
}

SystemResumeTimer::SystemResumeTimer(Options options)
    : m_options(std::move(options))
{
}

SystemResumeTimer::~SystemResumeTimer() = default;

// Marks the choice as made before trying, so a failure is remembered too. Without a clock that can
// wake the machine no means is tried, since an alarm timer could be created there and still wake
// nothing.
bool SystemResumeTimer::choose()
{
    if (m_chose)
        return m_chosen != nullptr;
    m_chose = true;

    QString why;
    if (!wakeCapableRtcPresent(m_options.rtcRoot, &why)) {
        m_why = why;
        return false;
    }

    QStringList reasons;
    if (m_options.tryOwnTimer) {
        auto own = std::make_unique<AlarmTimerFdResumeTimer>();
        if (own->supported(&why)) {
            m_chosen = std::move(own);
            m_method = QStringLiteral("alarm timer");
            return true;
        }
        reasons << why;
    }
    bool helperFound = false;
    for (const QString& path : m_options.helperPaths) {
        // Absent files are passed over silently; one shared reason after the loop stands for them
        // all, instead of one per path.
        if (!QFileInfo(path).isFile())
            continue;
        helperFound = true;
        auto helper = std::make_unique<WakeHelperResumeTimer>(path);
        if (helper->supported(&why)) {
            m_chosen = std::move(helper);
            m_method = QStringLiteral("helper");
            return true;
        }
        reasons << why;
    }
    if (!helperFound)
        reasons << QStringLiteral("the wake-up helper is not installed");

    const QDir root(m_options.rtcRoot);
    const QStringList clocks
        = root.entryList({ QStringLiteral("rtc*") }, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& rtc : clocks) {
        auto sysfs
            = std::make_unique<RtcWakeAlarmResumeTimer>(root.filePath(rtc + QStringLiteral("/wakealarm")));
        if (sysfs->supported(&why)) {
            m_chosen = std::move(sysfs);
            m_method = QStringLiteral("rtc");
            return true;
        }
        reasons << why;
    }
    // Every means failed, so the reasons are joined in the order tried.
    m_why = reasons.join(QStringLiteral("; "));
    return false;
}

bool SystemResumeTimer::supported(QString* why)
{
    if (choose())
        return true;
    setReason(why, m_why);
    return false;
}

bool SystemResumeTimer::arm(const QDateTime& dueUtc, QString* error)
{
    if (!choose()) {
        setReason(error, m_why);
        return false;
    }
    return m_chosen->arm(dueUtc, error);
}

void SystemResumeTimer::disarm()
{
    // Does not call choose(): before a choice nothing can be armed.
    if (m_chosen)
        m_chosen->disarm();
}
