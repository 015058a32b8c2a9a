// A second start's "show.txt" is taken as soon as it is written, and where the program folder
// cannot be watched (not there yet) it is looked for each second until it can be.
#include "core/program_folder.h"
#include "shell/show_request.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

TEST(ShowRequest, AHandOffIsTakenWhenWrittenAndAnOldOneAtStart)
{
    TempProgramFolder folder;
    folder.write(QStringLiteral("show.txt"), "show\r\n");
    int shows = 0;
    ShowRequestWatcher watcher([&] { ++shows; });
    EXPECT_EQ(shows, 1) << "a hand-off left before the start";
    EXPECT_FALSE(folder.exists(QStringLiteral("show.txt")));
    ASSERT_TRUE(watcher.watching());
    EXPECT_FALSE(watcher.polling());

    folder.write(QStringLiteral("other.txt"), "x");
    QTest::qWait(50);
    EXPECT_EQ(shows, 1) << "another file is no hand-off";
    folder.write(QStringLiteral("show.txt"), "show\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return shows == 2; }, 5000));
    EXPECT_FALSE(folder.exists(QStringLiteral("show.txt")));
}

TEST(ShowRequest, WithoutAFolderToWatchItPollsUntilThereIsOne)
{
    TempProgramFolder folder;
    ASSERT_TRUE(QDir(ProgramFolder::path()).removeRecursively());
    int shows = 0;
    ShowRequestWatcher watcher([&] { ++shows; });
    EXPECT_FALSE(watcher.watching());
    EXPECT_TRUE(watcher.polling());

    ASSERT_TRUE(QDir().mkpath(ProgramFolder::path()));
    folder.write(QStringLiteral("show.txt"), "show\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return shows == 1; }, 5000));
    EXPECT_TRUE(watcher.watching());
    EXPECT_FALSE(watcher.polling());
}
