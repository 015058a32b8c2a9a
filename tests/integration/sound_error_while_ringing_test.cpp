// The built program ringing its wake-up alarm when the player reports an error for the alarm's
// sound (a damaged file): the default sound takes over at once, the face never says the alarm
// was stopped, the computer is still kept awake, and the alarm goes on until Stop is pressed.
#include "integration/alarm_program.h"
#include "integration/sound_monitor.h"
#include "platform/logind_mock.h"
#include "sound/sound_slots.h"

#include <gtest/gtest.h>

namespace {

using sound_test::Monitor;

TEST(SoundErrorWhileRinging, TheDefaultSoundTakesOverWithoutAStop)
{
    const QString missing = ProgramUnderTest::missingServices();
    ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
    LogindMock logind;
    ASSERT_TRUE(logind.error().empty()) << logind.error();
    TempProgramFolder folder;
    ProgramUnderTest program(folder);
    const QDateTime wake = alarm_test::tomorrowAtSeven();
    folder.write(QStringLiteral("broken.mp3"), QByteArray(20000, '\x5a'));
    const QString broken = folder.file(QStringLiteral("broken.mp3"));
    ASSERT_TRUE(alarm_test::saveUserWakingAt(folder, wake, [&](AppState& s) {
        s.settings.vDontShow = true;
        s.record.soundKind[1] = SoundKind::SingleFile;
        s.record.singleFile[1] = broken;
    }));
    ProgramUnderTest::Options options;
    options.systemBus = logind.address();
    ASSERT_TRUE(alarm_test::startBefore(program, wake, options));
    TestSoundServer& server = *program.soundServer();
    Monitor monitor(server.sink(), server.address());
    ASSERT_TRUE(monitor.started());

    // The damaged file fails, and the default sound is heard instead.
    ASSERT_TRUE(program.waitUntil([&] { return program.log().contains(QStringLiteral("Player error")); },
        int(program.now().msecsTo(wake.addSecs(60)))))
        << "the player reported no error; " << alarm_test::report(program);
    EXPECT_TRUE(program.waitForOutput(QStringLiteral("playing the default alarm")))
        << alarm_test::report(program);
    EXPECT_GE(monitor.waitForSound(15000), 0)
        << "nothing heard after the error; " << alarm_test::report(program);
    // A tick later the computer is still kept awake for the ringing alarm.
    const QDateTime tickAfter = program.now().addSecs(2);
    ASSERT_TRUE(alarm_test::waitUntilProgramTime(program, tickAfter));
    EXPECT_TRUE(logind.inhibitors().contains(QStringLiteral("idle:sleep block")))
        << logind.inhibitors().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(program.output().contains(QStringLiteral("The alarm has been stopped")))
        << "the face said the alarm was stopped while it rang on; " << alarm_test::report(program);

    // Stop still ends it, and says so.
    program.press({ QStringLiteral("alt+p") });
    EXPECT_TRUE(program.waitForOutput(QStringLiteral("The alarm has been stopped")))
        << alarm_test::report(program);
    EXPECT_TRUE(monitor.fallsQuiet(15000, 100, 500));
    EXPECT_TRUE(program.quit()) << alarm_test::report(program);
}

} // namespace
