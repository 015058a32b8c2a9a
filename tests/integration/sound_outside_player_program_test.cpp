// The built program with "Play music with this program instead": at the wake-up minute the
// firing plays the silent sound and then the alarm; the alarm's own file must reach the user's
// player program at once. The stand-in player writes down each file it is given and then stays
// open, as a player's window does.
#include <gtest/gtest.h>

#include "integration/sound_program.h"

#include <QFile>
#include <QFileInfo>

#include <csignal>

namespace {

using sound_test::Monitor;
using sound_test::PrivatePulse;
using sound_test::SoundProgram;

class OutsidePlayerProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString why;
        ASSERT_TRUE(sound_test::privateSoundServer(&why)) << why.toStdString();
        display = qEnvironmentVariable("SOLVANE_TEST_DISPLAY");
        ASSERT_FALSE(display.isEmpty()) << "SOLVANE_TEST_DISPLAY is not set: run through scripts/test.sh";
        ASSERT_TRUE(QFile::exists(run.binary));
        ASSERT_TRUE(pulse.start(&why)) << why.toStdString();
    }
    void TearDown() override
    {
        // The stand-ins the program started (each wrote its pid down) end here.
        for (const QString& line : given()) {
            const qint64 pid = line.section(QLatin1Char(' '), 0, 0).toLongLong();
            if (pid > 1)
                ::kill(pid_t(pid), SIGKILL);
        }
    }
    // "<pid> <ms since the epoch> <file>" for each start of the stand-in player.
    QStringList given() const
    {
        QFile f(starts);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QString display;
    PrivatePulse pulse { QStringLiteral("solvane_outside") };
    SoundProgram run;
    QString starts;
};

TEST_F(OutsidePlayerProgram, TheAlarmsOwnFileReachesThePlayerProgramAtTheWakeUpMinute)
{
    starts = run.folder.file(QStringLiteral("player-starts.txt"));
    const QString standIn = run.folder.file(QStringLiteral("stand-in-player"));
    run.folder.write(QStringLiteral("stand-in-player"),
        QStringLiteral("#!/bin/sh\necho \"$$ $(date +%s%3N) $1\" >> '%1'\nexec sleep 90\n")
            .arg(starts)
            .toUtf8());
    QFile::setPermissions(standIn, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QString alarmFile;
    run.saveSettings([&](AppState& s) {
        s.record.externalPlayOn = 1;
        s.record.externalProgram = standIn;
        alarmFile = s.record.presetFile[1].trimmed();
    });
    ASSERT_TRUE(QFile::exists(alarmFile)) << alarmFile.toStdString();
    ASSERT_TRUE(run.start(display, pulse.address()));
    ASSERT_GT(QDateTime::currentDateTime().msecsTo(run.wake), 5000) << "the start took too long";

    // The stand-in gets the alarm's file within a few seconds of the wake-up minute.
    run.waitUntilWake();
    const bool reached = Monitor::waitFor(
        [&] {
            for (const QString& line : given())
                if (line.endsWith(QLatin1Char(' ') + alarmFile))
                    return true;
            return false;
        },
        5000);
    ASSERT_TRUE(reached) << "the player program was given: " << given().join(QLatin1Char('\n')).toStdString()
                         << "\n"
                         << run.report();
    qint64 at = 0;
    for (const QString& line : given())
        if (line.endsWith(QLatin1Char(' ') + alarmFile) && at == 0)
            at = line.section(QLatin1Char(' '), 1, 1).toLongLong();
    const qint64 late = at - run.wake.toMSecsSinceEpoch();
    EXPECT_GE(late, 0) << "the alarm reached the player before the wake-up minute";
    EXPECT_LT(late, 3000) << "the alarm reached the player " << late << " ms into the wake-up minute";
    EXPECT_TRUE(run.said().contains(QStringLiteral("Playing \"") + QFileInfo(alarmFile).fileName()))
        << run.report();
}

} // namespace
