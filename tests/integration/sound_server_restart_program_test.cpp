// The built program ringing through a PulseAudio daemon of its own that is killed while the
// alarm rings and started again: while it is gone the alarm rings by the fallback beeps
// (counted on the program's own X display) and the face says why; once it is back, the alarm's
// own sound is heard again on its sink.
#include "integration/alarm_program.h"
#include "integration/sound_monitor.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using sound_test::Monitor;

TEST(SoundServerRestartProgram, TheAlarmBeepsWhileTheServerIsGoneAndIsHeardAgainWhenItIsBack)
{
    const QString missing = ProgramUnderTest::missingServices();
    ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
    TempProgramFolder folder;
    ProgramUnderTest program(folder);
    const QDateTime wake = alarm_test::tomorrowAtSeven();
    ASSERT_TRUE(alarm_test::saveUserWakingAt(folder, wake, [](AppState& s) { s.settings.vDontShow = true; }));
    ASSERT_TRUE(alarm_test::startBefore(program, wake));
    TestSoundServer& server = *program.soundServer();
    auto monitor = std::make_unique<Monitor>(server.sink(), server.address());
    ASSERT_TRUE(monitor->started());
    ASSERT_TRUE(alarm_test::stillBefore(program, wake, 3000));

    ASSERT_TRUE(alarm_test::waitUntilProgramTime(program, wake.addMSecs(-1500)))
        << alarm_test::report(program);
    ASSERT_GE(monitor->waitForSound(10000), 0)
        << "the alarm was not heard at first; " << alarm_test::report(program);

    // The server dies while the alarm rings.
    const qsizetype mark = program.output().size();
    const int bellsBefore = program.display().bells();
    monitor.reset();
    server.kill();
    EXPECT_TRUE(program.waitUntil(
        [&] { return program.log().contains(QStringLiteral("No sound output: beeping instead of")); }, 15000))
        << "no fallback when the server went away; " << alarm_test::report(program);
    EXPECT_TRUE(program.waitUntil([&] { return program.display().bells() >= bellsBefore + 3; }, 10000))
        << program.display().bells() - bellsBefore << " bells while the server is gone; "
        << alarm_test::report(program);
    EXPECT_TRUE(program.waitUntil(
        [&] {
            return program.output().mid(mark).contains(QStringLiteral("No sound can come out of Solvane"));
        },
        5000))
        << "the face did not say it; " << alarm_test::report(program);
    EXPECT_TRUE(program.running());

    // It comes back: the alarm's own sound with it.
    QString why;
    ASSERT_TRUE(server.start(&why)) << why.toStdString();
    monitor = std::make_unique<Monitor>(server.sink(), server.address());
    ASSERT_TRUE(monitor->started());
    EXPECT_GE(monitor->waitForSound(30000), 0)
        << "the alarm was not heard again; " << alarm_test::report(program);
    const int bellsBack = program.display().bells();
    // Listening a while longer, for beeps that would go on.
    program.waitUntil([] { return false; }, 2500);
    EXPECT_LE(program.display().bells(), bellsBack + 1) << "still beeping while the sound is heard";

    EXPECT_TRUE(program.quit()) << alarm_test::report(program);
}

} // namespace
