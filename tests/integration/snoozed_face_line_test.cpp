// The built program's face line while a new user's alarm is snoozed: it says it is snoozed, and
// the hint to snooze, shown while the alarm rings, does not come back over it with the silent
// sound that keeps the audio path awake through the snooze.
#include "integration/alarm_program.h"
#include "integration/sound_monitor.h"

#include <gtest/gtest.h>

namespace {

TEST(SnoozedFaceLine, SaysSnoozedAndNotPressSpacebarToSnooze)
{
    const QString missing = ProgramUnderTest::missingServices();
    ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
    TempProgramFolder folder;
    ProgramUnderTest program(folder);
    const QDateTime wake = alarm_test::tomorrowAtSeven();
    // A user in the first days, to whom the ringing alarm shows how to snooze.
    ASSERT_TRUE(alarm_test::saveUserWakingAt(folder, wake, [](AppState& s) { s.settings.FirstTimer = 1; }));
    ASSERT_TRUE(alarm_test::startBefore(program, wake));
    sound_test::Monitor monitor(program.soundServer()->sink(), program.soundServer()->address());
    ASSERT_TRUE(monitor.started());
    ASSERT_GE(monitor.waitForSound(int(program.now().msecsTo(wake.addSecs(60)))), 0)
        << "no sound in the wake-up minute; " << alarm_test::report(program);
    ASSERT_TRUE(program.output().contains(QStringLiteral("Press Spacebar To Snooze")))
        << alarm_test::report(program);

    program.press({ QStringLiteral("space") });
    ASSERT_TRUE(program.waitForOutput(QStringLiteral("Snoozed."))) << alarm_test::report(program);
    const qsizetype snoozed = program.output().lastIndexOf(QStringLiteral("Snoozed."));
    EXPECT_TRUE(monitor.fallsQuiet(15000, 100, 500));
    // Through the snooze the silent sound plays every quarter of a minute: the hint must not
    // come back with it.
    const bool hintBack = program.waitUntil(
        [&] { return program.output().mid(snoozed).contains(QStringLiteral("Press Spacebar To Snooze")); },
        35000);
    EXPECT_FALSE(hintBack) << "the face went back to the snooze hint while snoozed; "
                           << alarm_test::report(program);
    EXPECT_TRUE(program.running());
    EXPECT_TRUE(program.quit()) << alarm_test::report(program);
}

} // namespace
