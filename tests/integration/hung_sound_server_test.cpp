// The built program with a sound server that accepts its clients and never answers them: the
// start says so on the face, the alarm due in the next minute must still ring by the beep
// fallback, and a logout's SIGTERM must still quit through the quit sequence, which saves.
#include "integration/alarm_program.h"
#include "integration/hung_sound_server.h"

#include <gtest/gtest.h>

using sound_test::HungSoundServer;

namespace {

TEST(HungSoundServerAlarm, RingsByBeepsAtTheMinuteAndStillQuitsAndSaves)
{
    const QString missing = ProgramUnderTest::missingServices();
    ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
    HungSoundServer server;
    ASSERT_TRUE(server.listening());
    TempProgramFolder folder;
    ProgramUnderTest program(folder);
    const QDateTime wake = alarm_test::tomorrowAtSeven();
    ASSERT_TRUE(alarm_test::saveUserWakingAt(folder, wake));
    const QByteArray before = folder.read(QStringLiteral("news.ini"));

    ProgramUnderTest::Options options;
    options.soundServer = server.address();
    ASSERT_TRUE(alarm_test::startBefore(program, wake, options));

    // The start-up's warm-up already reaches the hung server.
    ASSERT_TRUE(program.waitUntil([&] { return server.clients > 0; }, 20000))
        << "the program never reached the sound server; " << alarm_test::report(program);
    // What the warm-up found is said on the face at once, the evening before, not only at the
    // wake-up minute.
    const QString told = QStringLiteral("does not answer, so your alarm rings with beeps");
    EXPECT_TRUE(program.waitForOutput(told, 15000))
        << "not said at the start; " << alarm_test::report(program);
    ASSERT_TRUE(alarm_test::stillBefore(program, wake, 0)) << "said only at the wake-up minute";
    const qsizetype toldAtStart = program.output().size();

    // The wake-up minute comes: the player gets no answer and the alarm beeps instead.
    EXPECT_TRUE(program.waitUntil(
        [&] {
            return program.log().contains(QStringLiteral("Sound system does not answer: beeping instead of"));
        },
        int(program.now().msecsTo(wake)) + 30000))
        << "no fallback at the wake-up minute; " << alarm_test::report(program);
    EXPECT_GE(program.now(), wake) << "the fallback came before the wake-up minute";
    EXPECT_TRUE(program.waitUntil([&] { return program.output().mid(toldAtStart).contains(told); }, 5000))
        << "the user was not told when the alarm rang; " << alarm_test::report(program);

    // A logout's SIGTERM quits through the quit sequence, which saves.
    ASSERT_TRUE(program.quit()) << "SIGTERM did not end the program";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << alarm_test::report(program);
    EXPECT_NE(folder.read(QStringLiteral("news.ini")), before) << "the quit did not save";
}

} // namespace
