// The system clock's local time is the C library's local time, also when it keeps the zone
// and the zone changes under it.
#include "platform/clock.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <ctime>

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
