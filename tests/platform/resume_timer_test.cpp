/*
 * Tests the ways of waking the machine at a set time: an alarm timer in this process, a helper
 * program run as a child, the RTC's wakealarm file, and SystemResumeTimer, which chooses among
 * them. Alarm timers need CAP_WAKE_ALARM, so tests that depend on it first find out whether it is
 * there, and then use the timer, check the refusal or skip. The RTC tests work on a folder made by
 * FakeRtcRoot, and the helper tests start a copy made by HelperCopy.
 */
#include "platform/resume_timer.h"

#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>

namespace {

const QString kHelper = QStringLiteral(SOLVANE_BINARY_DIR "/app/solvane-wake-helper");

// A copy of the built helper in a folder of its own. A copy carries no file capability, so it
// can do exactly what this process can, whatever the start script granted the built one.
struct HelperCopy {
    HelperCopy()
    {
        path = dir.filePath(QStringLiteral("solvane-wake-helper"));
        copied = QFile::copy(kHelper, path)
            && QFile::setPermissions(
                path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QTemporaryDir dir;
    QString path;
    // Becomes true only when both the copying and the setting of permissions worked, so tests
    // assert it before they use path.
    bool copied = false;
};

// Asks a throwaway timer instead of reading the capabilities, so expectations rest on the same
// test that the real code applies.
bool thisProcessHasAlarmTimers()
{
    AlarmTimerFdResumeTimer probe;
    return probe.supported();
}

// Waits for the timer's descriptor to become readable and returns how often it expired.
std::uint64_t waitForExpiry(int fd, int timeoutMs)
{
    pollfd p { fd, POLLIN, 0 };
    // poll() gives 0 on a timeout and -1 on an error; both count as no expiry.
    if (::poll(&p, 1, timeoutMs) != 1)
        return 0;
    std::uint64_t count = 0;
    // A timerfd delivers exactly eight bytes, the number of expiries since the last read, and the
    // read resets that number. The same descriptor can therefore be waited on again after
    // re-arming.
    if (::read(fd, &count, sizeof count) != sizeof count)
        return 0;
    return count;
}

QDateTime secondsFromNow(double seconds)
{
    // Going through milliseconds keeps fractions, so 1.5 becomes 1500 ms. A negative value gives a
    // time in the past.
    return QDateTime::currentDateTimeUtc().addMSecs(static_cast<qint64>(seconds * 1000));
}

// A folder standing in for /sys/class/rtc.
struct FakeRtcRoot {
    // The rtc0 folder is made either way; without the flag it is a clock that has no wakealarm
    // file. Opening for writing is enough to create the file, empty.
    FakeRtcRoot(bool withWakeAlarm)
    {
        QDir(dir.path()).mkpath(QStringLiteral("rtc0"));
        if (withWakeAlarm) {
            QFile file(wakeAlarm());
            (void)file.open(QIODevice::WriteOnly);
        }
    }
    QString root() const { return dir.path(); }
    QString wakeAlarm() const { return dir.filePath(QStringLiteral("rtc0/wakealarm")); }
    QByteArray value() const
    {
        QFile file(wakeAlarm());
        // The marker keeps a missing file apart from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QTemporaryDir dir;
};

} // namespace

TEST(AlarmTimerFd, ExpiresAtTheArmedTimeOrSaysWhyNot)
{
    AlarmTimerFdResumeTimer timer;
    QString why;
    if (!timer.supported(&why)) {
        // Without CAP_WAKE_ALARM the program must say so rather than pretend.
        EXPECT_TRUE(why.contains(QStringLiteral("CAP_WAKE_ALARM"))) << why.toStdString();
        QString error;
        EXPECT_FALSE(timer.arm(secondsFromNow(2), &error));
        EXPECT_FALSE(error.isEmpty());
        return;
    }
    ASSERT_TRUE(timer.arm(secondsFromNow(1.5)));
    // A count of exactly 1 shows a single expiry and not a repeating one.
    EXPECT_EQ(waitForExpiry(timer.fd(), 10000), 1u);
}

TEST(AlarmTimerFd, ReArmingReplacesAndDisarmClears)
{
    AlarmTimerFdResumeTimer timer;
    if (!timer.supported())
        GTEST_SKIP() << "this process has no CAP_WAKE_ALARM; the refusal is checked above";

    ASSERT_TRUE(timer.arm(secondsFromNow(3600)));
    itimerspec spec {};
    ASSERT_EQ(::timerfd_gettime(timer.fd(), &spec), 0);
    // timerfd_gettime() returns the time left, not the time set, so slightly under 3600 is
    // expected, with 100 seconds to spare for a slow machine.
    EXPECT_GT(spec.it_value.tv_sec, 3500);

    // Had the hour set above stayed in force, the ten-second wait would end with 0.
    ASSERT_TRUE(timer.arm(secondsFromNow(1)));
    EXPECT_EQ(waitForExpiry(timer.fd(), 10000), 1u);

    // The kernel reports a stale remaining time for a cleared alarm timer, so look instead:
    // a cleared timer does not expire after its time has come.
    ASSERT_TRUE(timer.arm(secondsFromNow(1)));
    timer.disarm();
    // The wait lasts 2.5 seconds for a timer that was due after one, so 0 means cleared and not
    // merely late.
    EXPECT_EQ(waitForExpiry(timer.fd(), 2500), 0u);
}

TEST(AlarmTimerFd, APastTimeIsAcceptedAndExpiresAtOnce)
{
    AlarmTimerFdResumeTimer timer;
    if (!timer.supported())
        GTEST_SKIP() << "this process has no CAP_WAKE_ALARM";
    // Two minutes ago: a moment that slips by before arming must still produce its expiry instead
    // of being lost.
    ASSERT_TRUE(timer.arm(secondsFromNow(-120)));
    EXPECT_EQ(waitForExpiry(timer.fd(), 10000), 1u);
}

TEST(WakeHelper, ArmsAndReportsTheExpiry)
{
    ASSERT_TRUE(QFileInfo(kHelper).isExecutable()) << "the helper was not built: " << kHelper.toStdString();
    const HelperCopy copy;
    ASSERT_TRUE(copy.copied);
    WakeHelperResumeTimer helper(copy.path);
    QString why;
    const bool works = helper.supported(&why);
    // The helper can do exactly what this process can: here both run with the same privileges.
    ASSERT_EQ(works, thisProcessHasAlarmTimers()) << why.toStdString();
    if (!works) {
        EXPECT_TRUE(why.contains(QStringLiteral("CAP_WAKE_ALARM"))) << why.toStdString();
        return;
    }
    ASSERT_TRUE(helper.arm(secondsFromNow(3600)));
    // The second request must replace the first in the running helper, otherwise no expiry would
    // come within ten seconds.
    ASSERT_TRUE(helper.arm(secondsFromNow(1)));
    EXPECT_TRUE(helper.waitForExpiry(10000));
    helper.disarm();
}

TEST(WakeHelper, WithoutTheCapabilityItRefusesAndSaysWhy)
{
    ASSERT_TRUE(QFileInfo(QStringLiteral("/usr/sbin/capsh")).isExecutable())
        << "capsh (libcap2-bin) is missing";
    QTemporaryDir dir;
    const QString wrapper = dir.filePath(QStringLiteral("helper-without-cap"));
    QFile file(wrapper);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const HelperCopy copy;
    ASSERT_TRUE(copy.copied);
    // What follows -- goes to a shell, where the first word after the -c script becomes $0, here
    // the path of the copy. The exec at each stage keeps one process throughout, so the helper
    // itself ends up on the pipes that were opened for the wrapper.
    file.write("#!/bin/sh\nexec /usr/sbin/capsh --drop=cap_wake_alarm -- -c 'exec \"$0\"' '"
        + copy.path.toUtf8() + "'\n");
    // Closing writes out the buffered text, and Linux refuses to run a file that is still open for
    // writing.
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    WakeHelperResumeTimer helper(wrapper);
    QString why;
    EXPECT_FALSE(helper.supported(&why));
    EXPECT_TRUE(why.contains(QStringLiteral("CAP_WAKE_ALARM"))) << why.toStdString();
    QString error;
    EXPECT_FALSE(helper.arm(secondsFromNow(600), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(WakeHelper, RejectsAnythingButItsTwoRequests)
{
    if (!thisProcessHasAlarmTimers())
        GTEST_SKIP() << "the helper cannot start its timer without CAP_WAKE_ALARM";
    const HelperCopy copy;
    ASSERT_TRUE(copy.copied);
    QProcess helper;
    helper.start(copy.path, {});
    ASSERT_TRUE(helper.waitForStarted());
    ASSERT_TRUE(helper.waitForReadyRead(5000));
    // The greeting has to be consumed first, or each reply below would be matched with the wrong
    // request.
    EXPECT_EQ(helper.readLine().trimmed(), "READY");

    struct Case {
        QByteArray request;
        QByteArray reply;
    };
    // 400 days are 34,560,000 seconds. The number is well formed, so it must be refused for its
    // distance and not as a bad time.
    const QByteArray farAhead = QByteArray::number(QDateTime::currentSecsSinceEpoch() + 400LL * 24 * 3600);
    // One helper process serves all the cases in turn, so a refused request must cost exactly one
    // reply line and leave it working. The two valid requests at the end show that it still does.
    const Case cases[] = {
        { "ARM 12ab", "ERR bad time" },
        { "ARM -5", "ERR bad time" },
        { "ARM 0", "ERR bad time" },
        { "ARM ", "ERR bad time" },
        { "ARM 1234567890123", "ERR bad time" },
        { "ARM " + farAhead, "ERR time too far ahead" },
        { "ARM; rm -rf /", "ERR unknown request" },
        { QByteArray(500, 'A'), "ERR line too long" },
        { "DISARM", "OK" },
        { "ARM " + QByteArray::number(QDateTime::currentSecsSinceEpoch() + 600), "OK" },
    };
    for (const Case& c : cases) {
        helper.write(c.request + '\n');
        // Output may arrive in pieces, so this waits for a complete line before reading.
        while (!helper.canReadLine())
            ASSERT_TRUE(helper.waitForReadyRead(5000)) << c.request.toStdString();
        EXPECT_EQ(helper.readLine().trimmed(), c.reply) << c.request.left(40).toStdString();
    }
    // End of input tells the helper to quit, even with the alarm from the last case still armed,
    // so it does not outlive the program that started it.
    helper.closeWriteChannel();
    EXPECT_TRUE(helper.waitForFinished(5000));
    EXPECT_EQ(helper.exitCode(), 0);
}

TEST(RtcWakeAlarm, WritesTheTimeAheadAfterClearingTheOldOne)
{
    FakeClock clock(QDateTime(QDate(2026, 12, 21), QTime(23, 0), QTimeZone("Europe/Berlin")));
    FakeRtcRoot rtc(true);
    {
        RtcWakeAlarmResumeTimer timer(rtc.wakeAlarm());
        ASSERT_TRUE(timer.supported());
        ASSERT_TRUE(timer.arm(clock.nowUtc().addSecs(7 * 3600 + 58 * 60)));
        // 7 h 58 min is 25200 + 3480 = 28680 seconds. The leading plus makes the kernel count from
        // the RTC's own time, so it does not matter which zone that clock keeps.
        EXPECT_EQ(rtc.value(), "+28680\n");
        // A time already past leaves no alarm.
        ASSERT_TRUE(timer.arm(clock.nowUtc().addSecs(-60)));
        // Writing 0 clears the alarm. An alarm timer expires at once for a past time; this way
        // merely sets nothing, and arm() still reports success.
        EXPECT_EQ(rtc.value(), "0\n");
        ASSERT_TRUE(timer.arm(clock.nowUtc().addSecs(600)));
        EXPECT_EQ(rtc.value(), "+600\n");
    }
    // The RTC would keep it after the program ends: it is cleared when the timer goes.
    EXPECT_EQ(rtc.value(), "0\n");
}

TEST(RtcWakeAlarm, MissingFileIsUnsupported)
{
    FakeRtcRoot rtc(false);
    RtcWakeAlarmResumeTimer timer(rtc.wakeAlarm());
    QString why;
    EXPECT_FALSE(timer.supported(&why));
    EXPECT_FALSE(why.isEmpty());
}

TEST(SystemResumeTimer, ChoosesTheFirstWayThatWorksHere)
{
    const bool ownTimer = thisProcessHasAlarmTimers();
    const HelperCopy copy;
    ASSERT_TRUE(copy.copied);
    struct Case {
        const char* name;
        bool withRtc;
        bool tryOwnTimer;
        bool withHelper;
        bool supported;
        QString method;
    };
    // The expected method depends on this process's privileges. Without CAP_WAKE_ALARM neither the
    // own timer nor the helper copy works, so the choice falls to the RTC file. Without an RTC
    // nothing is supported, even with the other two ways allowed.
    const Case cases[] = {
        { "no RTC at all", false, true, true, false, QString() },
        { "own timer first", true, true, true, true,
            ownTimer ? QStringLiteral("alarm timer") : QStringLiteral("rtc") },
        { "then the helper", true, false, true, true,
            ownTimer ? QStringLiteral("helper") : QStringLiteral("rtc") },
        { "then the RTC file", true, false, false, true, QStringLiteral("rtc") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeRtcRoot rtc(c.withRtc);
        SystemResumeTimer::Options options;
        options.rtcRoot = rtc.root();
        options.tryOwnTimer = c.tryOwnTimer;
        // A path where nothing exists stands for a helper that is not installed.
        options.helperPaths
            = c.withHelper ? QStringList { copy.path } : QStringList { rtc.root() + QStringLiteral("/none") };
        SystemResumeTimer timer(options);
        QString why;
        EXPECT_EQ(timer.supported(&why), c.supported) << why.toStdString();
        EXPECT_EQ(timer.method(), c.method);
        if (!c.supported) {
            EXPECT_TRUE(why.contains(QStringLiteral("real-time clock"))) << why.toStdString();
            QString error;
            EXPECT_FALSE(timer.arm(secondsFromNow(600), &error));
            // arm() must give the same reason as supported(), not a vaguer one of its own.
            EXPECT_EQ(error, why);
        } else {
            EXPECT_TRUE(timer.arm(secondsFromNow(600)));
            timer.disarm();
        }
    }
}
