// The kernel takes our clock-set watch (a timer that never expires but is cancelled when the
// clock is set), and the zone file is watched.
#include "platform/wall_clock_watch.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(WallClockWatch, TheKernelWatchesClockSetsForUs)
{
    WallClockWatch watch;
    EXPECT_TRUE(watch.watchingClockSets());
    if (QFile::exists(QStringLiteral("/etc/localtime"))) {
        EXPECT_TRUE(watch.watchingZone());
    }
}
