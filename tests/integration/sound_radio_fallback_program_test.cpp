// The built program whose wake-up alarm is a radio station that answers 404: the default sound
// rings instead for this alarm, and the station stays the alarm's sound in "sv.ini".
#include "integration/alarm_program.h"
#include "integration/sound_monitor.h"
#include "sound/sound_slots.h"
#include "support/local_web_server.h"
#include "support/quiet_new_user.h"

#include <gtest/gtest.h>

namespace {

using sound_test::Monitor;

TEST(RadioFallbackProgram, AStationThatAnswers404RingsTheDefaultAndStaysChosen)
{
    const QString missing = ProgramUnderTest::missingServices();
    ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
    // A station on 127.0.0.1 that is not there: every request gets 404.
    LocalWebServer station;
    ASSERT_TRUE(station.listening());
    const QString address = station.url(QStringLiteral("wake.mp3"));

    TempProgramFolder folder;
    ProgramUnderTest program(folder);
    const QDateTime wake = alarm_test::tomorrowAtSeven();
    ASSERT_TRUE(alarm_test::saveUserWakingAt(folder, wake, [&](AppState& s) {
        s.settings.vDontShow = true;
        s.record.soundKind[1] = SoundKind::Radio;
        s.record.radioAddress[1] = address;
    }));
    ASSERT_TRUE(alarm_test::startBefore(program, wake));
    Monitor monitor(program.soundServer()->sink(), program.soundServer()->address());
    ASSERT_TRUE(monitor.started());
    ASSERT_TRUE(alarm_test::stillBefore(program, wake, 3000));

    // The wake-up minute: the station fails, the default sound is heard.
    ASSERT_TRUE(alarm_test::waitUntilProgramTime(program, wake.addMSecs(-1500)))
        << alarm_test::report(program);
    EXPECT_TRUE(program.waitForOutput(QStringLiteral("corrupt or unavailable"), 20000))
        << alarm_test::report(program);
    EXPECT_GE(station.requests.count(QStringLiteral("wake.mp3")), 1);
    EXPECT_GE(monitor.waitForSound(15000), 0)
        << "the default sound was not heard; " << alarm_test::report(program);
    EXPECT_TRUE(program.output().contains(QStringLiteral("SND-Extreme - tada.mp3")))
        << alarm_test::report(program);

    // A logout quits through the quit sequence, which saves; the next start reads the station.
    ASSERT_TRUE(program.quit()) << alarm_test::report(program);
    AppState::instance().record = SettingsRecord();
    LoaderVar(quietNewUser());
    EXPECT_EQ(slotKind(1), SoundKind::Radio) << "the station was replaced in sv.ini";
    EXPECT_EQ(slotRadioAddress(1), address);
}

} // namespace
