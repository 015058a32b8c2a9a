// The built program with "Play music with this program instead": at the wake-up minute the
// firing plays the silent sound and then the alarm; the alarm's own file must reach the user's
// player program at once. The stand-in player writes down each file it is given and then stays
// open, as a player's window does.
#include "integration/alarm_program.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>

namespace {

class OutsidePlayerProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString missing = ProgramUnderTest::missingServices();
        ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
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
    // "<pid> <ms since the epoch, by the system's clock> <file>" for each start of the
    // stand-in player.
    QStringList given() const
    {
        QFile f(starts);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    TempProgramFolder folder;
    ProgramUnderTest program { folder };
    QString starts;
};

TEST_F(OutsidePlayerProgram, TheAlarmsOwnFileReachesThePlayerProgramAtTheWakeUpMinute)
{
    starts = folder.file(QStringLiteral("player-starts.txt"));
    const QString standIn = folder.file(QStringLiteral("stand-in-player"));
    folder.write(QStringLiteral("stand-in-player"),
        QStringLiteral("#!/bin/sh\necho \"$$ $(date +%s%3N) $1\" >> '%1'\nexec sleep 90\n")
            .arg(starts)
            .toUtf8());
    QFile::setPermissions(standIn, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QString alarmFile;
    const QDateTime wake = alarm_test::tomorrowAtSeven();
    ASSERT_TRUE(alarm_test::saveUserWakingAt(folder, wake, [&](AppState& s) {
        s.settings.vDontShow = true;
        s.record.externalPlayOn = 1;
        s.record.externalProgram = standIn;
        alarmFile = s.record.presetFile[1].trimmed();
    }));
    ASSERT_TRUE(QFile::exists(alarmFile)) << alarmFile.toStdString();
    ASSERT_TRUE(alarm_test::startBefore(program, wake));
    ASSERT_TRUE(alarm_test::stillBefore(program, wake, 5000));

    // The stand-in gets the alarm's file within a few seconds of the wake-up minute.
    ASSERT_TRUE(alarm_test::waitUntilProgramTime(program, wake)) << alarm_test::report(program);
    const auto reached = [&] {
        for (const QString& line : given())
            if (line.endsWith(QLatin1Char(' ') + alarmFile))
                return true;
        return false;
    };
    ASSERT_TRUE(program.waitUntil(reached, 5000))
        << "the player program was given: " << given().join(QLatin1Char('\n')).toStdString() << "\n"
        << alarm_test::report(program);
    qint64 at = 0;
    for (const QString& line : given())
        if (line.endsWith(QLatin1Char(' ') + alarmFile) && at == 0)
            at = line.section(QLatin1Char(' '), 1, 1).toLongLong();
    // The stand-in's time on the program's clock.
    const qint64 late = at + program.clockOffsetMs() - wake.toMSecsSinceEpoch();
    EXPECT_GE(late, 0) << "the alarm reached the player before the wake-up minute";
    EXPECT_LT(late, 3000) << "the alarm reached the player " << late << " ms into the wake-up minute";
    EXPECT_TRUE(program.output().contains(QStringLiteral("Playing \"") + QFileInfo(alarmFile).fileName()))
        << alarm_test::report(program);
}

} // namespace
