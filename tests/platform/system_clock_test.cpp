// The system clock's local time is the C library's local time, also when it keeps the zone
// and the zone changes under it; a test of the built program can set it ahead or behind.
#include "platform/clock.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ctime>
#include <optional>

namespace {

class SystemClockZone : public ::testing::Test {
protected:
    void SetUp() override { m_savedTz = qgetenv("TZ"); }
    void TearDown() override
    {
        SystemClock::setZoneWatched(false);
        if (m_savedTz.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_savedTz);
        ::tzset();
    }

    static void setZone(const char* tz)
    {
        qputenv("TZ", tz);
        ::tzset();
    }

    // What the C library says the local offset is now, in seconds east of UTC.
    static long libcOffset()
    {
        const std::time_t t = std::time(nullptr);
        std::tm local {};
        ::localtime_r(&t, &local);
        return local.tm_gmtoff;
    }

    SystemClock clock;

private:
    QByteArray m_savedTz;
};

} // namespace

TEST_F(SystemClockZone, LocalTimeAgreesWithTheCLibraryAsTheZoneChanges)
{
    struct Step {
        const char* tz;
        bool watched;
        bool told; // forgetZone() after the change, as the zone watch does
    };
    const Step steps[] = {
        { "Asia/Tokyo", false, false },
        { "America/New_York", false, false },
        { "Asia/Kolkata", true, true },
        { "Europe/Berlin", true, true },
        { "Australia/Adelaide", true, true },
        { "UTC", false, false },
    };
    for (const Step& step : steps) {
        SystemClock::setZoneWatched(step.watched);
        clock.now(); // a zone looked up before the change
        setZone(step.tz);
        if (step.told)
            SystemClock::forgetZone();
        const QDateTime now = clock.now();
        EXPECT_EQ(now.offsetFromUtc(), libcOffset()) << step.tz;
        EXPECT_EQ(clock.zone().offsetFromUtc(now), libcOffset()) << step.tz;
        EXPECT_LT(std::abs(now.toMSecsSinceEpoch() - QDateTime::currentMSecsSinceEpoch()), 1000) << step.tz;
        EXPECT_EQ(now.time().hour(), QDateTime::currentDateTime().time().hour()) << step.tz;
    }
}

TEST_F(SystemClockZone, AKeptZoneStaysUntilTheWatchSaysItChanged)
{
    setZone("Asia/Tokyo");
    SystemClock::setZoneWatched(true);
    EXPECT_EQ(clock.now().offsetFromUtc(), 9 * 3600);
    setZone("America/Sao_Paulo");
    EXPECT_EQ(clock.now().offsetFromUtc(), 9 * 3600);
    SystemClock::forgetZone();
    EXPECT_EQ(clock.now().offsetFromUtc(), -3 * 3600);
    setZone("Asia/Tokyo");
    SystemClock::setZoneWatched(false);
    EXPECT_EQ(clock.now().offsetFromUtc(), 9 * 3600);
}

namespace {

// The clock of the built program under test, moved through the file that
// SOLVANE_CLOCK_OFFSET_FILE names.
class SystemClockOffset : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        qputenv("SOLVANE_CLOCK_OFFSET_FILE", QFile::encodeName(file()));
    }
    void TearDown() override
    {
        qunsetenv("SOLVANE_CLOCK_OFFSET_FILE");
        SystemClock::setZoneWatched(false);
    }

    QString file() const { return m_dir.filePath(QStringLiteral("clock-offset")); }
    // Replaces the file whole, as the tests' starter does.
    void write(const QByteArray& text) const
    {
        QSaveFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        ASSERT_TRUE(f.commit());
    }
    // How far the clock runs ahead of the system's, to the nearest second.
    static qint64 aheadSeconds(const SystemClock& clock)
    {
        const qint64 ms = clock.now().toMSecsSinceEpoch() - QDateTime::currentMSecsSinceEpoch();
        return (ms + (ms < 0 ? -500 : 500)) / 1000;
    }

private:
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(SystemClockOffset, EveryReadingTakesTheFileAsItIsAndABadFileLeavesTheLastOffset)
{
    struct Step {
        const char* what;
        std::optional<QByteArray> text; // nullopt: the file is removed
        qint64 aheadSeconds;
    };
    const Step steps[] = {
        { "no file yet", std::nullopt, 0 },
        { "a day less an hour ahead", QByteArray("+82800000\n"), 82800 },
        { "an hour behind", QByteArray("-3600000"), -3600 },
        { "a line end and a space", QByteArray("2000 \r\n"), 2 },
        { "empty", QByteArray(), 2 },
        { "not a number", QByteArray("soon"), 2 },
        { "a number with more after it", QByteArray("7000x"), 2 },
        { "too large", QByteArray("99999999999999999999"), 2 },
        { "removed", std::nullopt, 2 },
        { "back to the system's", QByteArray("0\n"), 0 },
    };
    for (const bool watched : { false, true }) {
        SystemClock::setZoneWatched(watched);
        SystemClock clock;
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(step.what) + (watched ? ", kept zone" : ", zone of the C library"));
            if (step.text)
                write(*step.text);
            else
                QFile::remove(file());
            EXPECT_EQ(aheadSeconds(clock), step.aheadSeconds);
            EXPECT_EQ(clock.now().offsetFromUtc(), clock.zone().offsetFromUtc(clock.now()));
        }
    }
}

TEST_F(SystemClockOffset, WithoutTheVariableTheFileIsNotRead)
{
    write("+82800000\n");
    qunsetenv("SOLVANE_CLOCK_OFFSET_FILE");
    SystemClock clock;
    EXPECT_EQ(aheadSeconds(clock), 0);
}
