// The built program ringing through a private PulseAudio daemon that is killed while the alarm
// rings and started again: while it is gone the alarm rings by the fallback beeps and the face
// says why; once it is back, the alarm's own sound is heard again on its sink.
#include <gtest/gtest.h>

#include "integration/sound_program.h"

namespace {

using sound_test::Monitor;
using sound_test::PrivateDisplay;
using sound_test::PrivatePulse;
using sound_test::SoundProgram;

TEST(SoundServerRestartProgram, TheAlarmBeepsWhileTheServerIsGoneAndIsHeardAgainWhenItIsBack)
{
    QString why;
    ASSERT_TRUE(sound_test::privateSoundServer(&why)) << why.toStdString();
    PrivateDisplay display;
    ASSERT_TRUE(display.ready()) << "no private X display";
    PrivatePulse pulse(QStringLiteral("solvane_restart"));
    ASSERT_TRUE(pulse.start(&why)) << why.toStdString();

    SoundProgram run;
    run.saveSettings({});
    ASSERT_TRUE(run.start(display.name(), pulse.address()));
    std::unique_ptr<Monitor> monitor = pulse.monitor();
    ASSERT_TRUE(monitor->started());
    ASSERT_GT(QDateTime::currentDateTime().msecsTo(run.wake), 3000) << "the start took too long";

    run.waitUntilWake(1500);
    ASSERT_GE(monitor->waitForSound(10000), 0) << "the alarm was not heard at first: " << run.report();

    // The server dies while the alarm rings.
    const qsizetype mark = run.mark();
    const int bellsBefore = display.bells();
    monitor.reset();
    pulse.kill();
    EXPECT_TRUE(run.logs(QStringLiteral("No sound output: beeping instead of"), 15000))
        << "no fallback when the server went away: " << run.report();
    EXPECT_TRUE(Monitor::waitFor([&] { return display.bells() >= bellsBefore + 3; }, 10000))
        << display.bells() - bellsBefore << " bells while the server is gone: " << run.report();
    EXPECT_TRUE(Monitor::waitFor(
        [&] { return run.saidSince(mark).contains(QStringLiteral("No sound can come out of Solvane")); },
        5000))
        << "the face did not say it: " << run.report();
    EXPECT_EQ(run.program.state(), QProcess::Running);

    // It comes back: the alarm's own sound with it.
    ASSERT_TRUE(pulse.start(&why)) << why.toStdString();
    monitor = pulse.monitor();
    ASSERT_TRUE(monitor->started());
    EXPECT_GE(monitor->waitForSound(30000), 0) << "the alarm was not heard again: " << run.report();
    const int bellsBack = display.bells();
    Monitor::waitFor([] { return false; }, 2500);
    EXPECT_LE(display.bells(), bellsBack + 1) << "still beeping while the sound is heard";

    run.program.terminate();
    EXPECT_TRUE(run.program.waitForFinished(20000)) << run.report();
}

} // namespace
