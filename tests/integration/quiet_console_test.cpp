// The terminal that started the program stays quiet on a healthy machine: a start, one morning
// alarm rung and then stopped or snoozed, and a logout's SIGTERM print nothing but the
// scroller's own lines, which the test environment turns on (QT_LOGGING_RULES
// solvane.scroller.info=true).
#include "integration/alarm_program.h"
#include "integration/sound_monitor.h"

#include <gtest/gtest.h>

namespace {

// The lines of `output` that are not the scroller's.
QStringList notTheScroller(const QString& output)
{
    QStringList lines;
    for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!line.startsWith(QLatin1String("solvane.scroller: ")))
            lines.append(line);
    }
    return lines;
}

TEST(QuietConsole, StartRingAnswerAndQuitPrintNothingButTheScrollersLines)
{
    const QString missing = ProgramUnderTest::missingServices();
    ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
    struct Case {
        const char* name;
        const char* key;
        const char* answered; // what the face says once the key is taken
    };
    // A stop quits with every player closed; a snooze quits while the silent sound that keeps
    // the audio path awake plays.
    const Case cases[] = {
        { "stopped", "alt+p", "The alarm has been stopped" },
        { "snoozed", "space", "Snoozed." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempProgramFolder folder;
        ProgramUnderTest program(folder);
        const QDateTime wake = alarm_test::tomorrowAtSeven();
        ASSERT_TRUE(alarm_test::saveUserWakingAt(folder, wake));
        ASSERT_TRUE(alarm_test::startBefore(program, wake));
        sound_test::Monitor monitor(program.soundServer()->sink(), program.soundServer()->address());
        ASSERT_TRUE(monitor.started()) << "parec did not start";

        // It rings, and is heard.
        ASSERT_GE(monitor.waitForSound(int(program.now().msecsTo(wake.addSecs(60)))), 0)
            << "no sound in the wake-up minute; " << alarm_test::report(program);
        program.press({ QString::fromLatin1(c.key) });
        ASSERT_TRUE(program.waitForOutput(QString::fromLatin1(c.answered))) << alarm_test::report(program);
        EXPECT_TRUE(monitor.fallsQuiet(15000, 100, 500));

        ASSERT_TRUE(program.quit()) << "SIGTERM did not end the program";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        const QStringList noise = notTheScroller(program.output());
        EXPECT_TRUE(noise.isEmpty()) << "the program printed:\n"
                                     << noise.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
