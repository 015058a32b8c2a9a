// What rings after a stop, end to end: the built program on a display and a sound server of its
// own, its clock set by the test. A suspend is the process frozen while its wall clock
// moves on and its steady clock does not. Each ring must be heard on the sink's monitor at its
// minute by the program's clock.
#include "core/app_state.h"
#include "core/ole_date.h"
#include "core/settings_store.h"
#include "integration/sound_monitor.h"
#include "reminders/reminder_line.h"
#include "support/program_under_test.h"
#include "support/quiet_new_user.h"
#include "support/temp_program_folder.h"

#include <QDateTime>
#include <QLocale>
#include <QProcess>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>

using sound_test::Monitor;

namespace {

// The sink and its monitor hold a few tenths of a second of sound.
constexpr int kSinkLatencyMs = 250;

QDateTime local(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

class RingAfterStop : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString missing = ProgramUnderTest::missingServices();
        ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
    }

    // A user whose daily wake-up time is 7:00 and who answered the missed-alarm notice with
    // Cancel, with these reminders; the program starts at `startAt` by its clock.
    void start(const QDateTime& startAt, const QStringList& reminders = {})
    {
        folder.installSupplied();
        ASSERT_TRUE(CreateUser(quietNewUser()));
        AppState& s = AppState::instance();
        s.record.dailyWakeTime = OleDate::fromDateTime(QDate(2026, 1, 10), QTime(7, 0));
        s.record.missedAlarmAnswer = 2;
        s.settings.FirstTimer = 20;
        SaveChanges();
        if (!reminders.isEmpty())
            folder.write(QStringLiteral("reminders.txt"),
                (reminders.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        ProgramUnderTest::Options options;
        options.startAt = startAt;
        ASSERT_TRUE(program.start(options)) << program.error().toStdString();
        monitor = std::make_unique<Monitor>(program.soundServer()->sink(), program.soundServer()->address());
        ASSERT_TRUE(monitor->started()) << "parec did not start";
        ASSERT_FALSE(program.waitForWindow().isEmpty())
            << "no window; the program said: " << program.output().toStdString();
    }

    // Quiet until the minute t of the program's clock, then sound within eight seconds of it.
    void expectRingAt(const QDateTime& t)
    {
        const qint64 untilMinute = program.now().msecsTo(t);
        if (untilMinute > kSinkLatencyMs) {
            EXPECT_LT(monitor->waitForSound(int(untilMinute - kSinkLatencyMs)), 0)
                << "sound before " << t.toString().toStdString();
        }
        const qint64 heard = monitor->waitForSound(int(qMax<qint64>(0, program.now().msecsTo(t)) + 8000));
        ASSERT_GE(heard, 0) << "nothing rang at " << t.toString().toStdString()
                            << "; the program said: " << program.output().toStdString();
        std::cout << "heard " << t.msecsTo(program.now()) << " ms after " << t.toString().toStdString()
                  << std::endl;
    }

    // Alt+P on the main window: the sink falls quiet.
    void stop()
    {
        program.press({ QStringLiteral("alt+p") });
        ASSERT_TRUE(program.waitForOutput(QStringLiteral("The alarm has been stopped")));
        ASSERT_TRUE(monitor->fallsQuiet(15000, 100, 500)) << "still ringing after Alt+P";
    }

    // A suspend at `at` by the program's clock (a few seconds before its next minute tick),
    // until the program's clock reads `resumeAt`.
    void suspend(const QDateTime& at, const QDateTime& resumeAt)
    {
        program.waitUntil(
            [&] { return program.now() >= at; }, int(qMax<qint64>(0, program.now().msecsTo(at)) + 5000));
        ASSERT_TRUE(program.suspend(program.now().secsTo(resumeAt))) << "the program could not be frozen";
    }

    void pause(const QDateTime& until)
    {
        program.waitUntil([&] { return program.now() >= until; },
            int(qMax<qint64>(0, program.now().msecsTo(until)) + 5000));
    }

    // xdotool on the program's display.
    QString xdotool(const QStringList& args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), program.display().name());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xdotool"), args);
        p.waitForFinished(10000);
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    }
    // The reminder display window (xdotool's id), empty when it is not shown.
    QString reminderWindow()
    {
        return xdotool({ QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                           QStringLiteral("--pid"), QString::number(program.pid()), QStringLiteral("--name"),
                           QStringLiteral("^Reminder Display$") })
            .section(QLatin1Char('\n'), 0, 0)
            .trimmed();
    }

    TempProgramFolder folder;
    ProgramUnderTest program { folder };
    // The monitor of the sink the program plays to, on its own sound server.
    std::unique_ptr<Monitor> monitor;
};

TEST_F(RingAfterStop, TheNextMorningRingsAfterAStopAndASuspend)
{
    // Monday: rings at 7:00, stopped with Alt+P, the lid closed within the minute; woken
    // before 7:00 on Tuesday.
    ASSERT_NO_FATAL_FAILURE(start(local(2026, 1, 12, 6, 59, 50)));
    ASSERT_NO_FATAL_FAILURE(expectRingAt(local(2026, 1, 12, 7, 0)));
    ASSERT_NO_FATAL_FAILURE(stop());
    ASSERT_NO_FATAL_FAILURE(suspend(local(2026, 1, 12, 7, 0, 57), local(2026, 1, 13, 6, 59, 53)));
    ASSERT_NO_FATAL_FAILURE(expectRingAt(local(2026, 1, 13, 7, 0)));
    EXPECT_FALSE(program.output().contains(QStringLiteral("The alarm didn't ring because")));
}

TEST_F(RingAfterStop, AWakeUpTimeMovedOnFromTheKeyboardAfterAStopRings)
{
    ASSERT_NO_FATAL_FAILURE(start(local(2026, 1, 12, 6, 59, 50)));
    ASSERT_NO_FATAL_FAILURE(expectRingAt(local(2026, 1, 12, 7, 0)));
    ASSERT_NO_FATAL_FAILURE(stop());
    program.press({ QStringLiteral("alt+Up") }); // 7:01
    ASSERT_NO_FATAL_FAILURE(expectRingAt(local(2026, 1, 12, 7, 1)));
    EXPECT_FALSE(program.output().contains(QStringLiteral("The alarm didn't ring because")));
}

TEST_F(RingAfterStop, ARepeatingReminderAnsweredLateRingsTheNextDayBehindThreeOthers)
{
    const auto line
        = [](const QDateTime& due, const QString& message, const QString& repeat, const QString& kind) {
              return QStringLiteral("#M %1 #D %2 #L %3 #H 9 #S 00 #S 0 #T regular #O 0 #Y %4 #X %5 #F %6")
                  .arg(QLocale::c().monthName(due.date().month()), ReminderLine::formatDue(due), message,
                      QString::number(due.date().year()), repeat, kind);
          };
    const auto wall = [](int mo, int d) { return QDateTime(QDate(2026, mo, d), QTime(9, 0), Qt::UTC); };
    // Wednesday 11 March: "each weekday" at 9:00, and three one-time reminders in April. The
    // program starts inside its minute, and it rings.
    ASSERT_NO_FATAL_FAILURE(start(local(2026, 3, 11, 9, 0, 40),
        { line(wall(3, 2), QStringLiteral("stand-up"), QStringLiteral("each weekday"), QStringLiteral("x")),
            line(wall(4, 1), QStringLiteral("rent"), {}, {}),
            line(wall(4, 2), QStringLiteral("dentist"), {}, {}),
            line(wall(4, 3), QStringLiteral("tax"), {}, {}) }));
    ASSERT_TRUE(program.waitUntil([&] { return !reminderWindow().isEmpty(); }, 15000))
        << program.output().toStdString();
    ASSERT_GE(monitor->waitForSound(8000), 0) << "the reminder did not ring";

    // Answered late, after its minute: Done (Enter).
    pause(local(2026, 3, 11, 9, 1, 5));
    xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), reminderWindow() });
    xdotool({ QStringLiteral("key"), QStringLiteral("Return") });
    ASSERT_TRUE(program.waitUntil([&] { return reminderWindow().isEmpty(); }, 10000))
        << "Done did not close it";
    ASSERT_TRUE(monitor->fallsQuiet(15000, 100, 500)) << "still ringing after Done";

    // Asleep until Thursday morning.
    ASSERT_NO_FATAL_FAILURE(suspend(local(2026, 3, 11, 9, 1, 57), local(2026, 3, 12, 8, 59, 53)));
    ASSERT_NO_FATAL_FAILURE(expectRingAt(local(2026, 3, 12, 9, 0)));
    EXPECT_TRUE(program.waitUntil([&] { return !reminderWindow().isEmpty(); }, 5000));
}

}
