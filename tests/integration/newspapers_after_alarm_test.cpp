// The newspapers after the wake-up alarm, end to end: the built program with a display and a
// sound server of its own, a permanent connection and a recording stand-in as the browser,
// started a few seconds before the wake-up minute by its own clock. Each newspaper must reach
// the browser as one argument, not before the one before has had its three seconds, while the
// alarm rings; a stop ends the sequence.
#include "integration/alarm_program.h"
#include "integration/sound_monitor.h"

#include <QFile>
#include <gtest/gtest.h>

using sound_test::Monitor;

namespace {

struct BrowserStart {
    qint64 atMs; // by the system's clock
    QStringList arguments;
};

class NewspapersAfterAlarm : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString missing = ProgramUnderTest::missingServices();
        ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
    }

    // The stand-in browser writes one record per start: the time in ms, then each argument on a
    // line of its own, then an end line.
    QList<BrowserStart> browserStarts() const
    {
        QList<BrowserStart> starts;
        const QStringList lines
            = QString::fromUtf8(folder.read(QStringLiteral("browser.log"))).split(QLatin1Char('\n'));
        BrowserStart current { -1, {} };
        for (const QString& line : lines) {
            if (line.startsWith(QLatin1String("start "))) {
                current = { line.mid(6).toLongLong(), {} };
            } else if (line.startsWith(QLatin1String("arg "))) {
                current.arguments << line.mid(4);
            } else if (line == QLatin1String("end") && current.atMs >= 0) {
                starts << current;
                current = { -1, {} };
            }
        }
        return starts;
    }

    TempProgramFolder folder;
    ProgramUnderTest program { folder };
};

TEST_F(NewspapersAfterAlarm, OpensEachNewspaperThreeSecondsAfterTheOneBeforeWhileRingingUntilStopped)
{
    folder.installSupplied();
    folder.write(QStringLiteral("fake-browser"),
        "#!/bin/sh\n"
        "log=\"$(dirname \"$0\")/browser.log\"\n"
        "{ echo \"start $(date +%s%3N)\"; for a in \"$@\"; do echo \"arg $a\"; done; echo end; } >> "
        "\"$log\"\n");
    ASSERT_TRUE(QFile::setPermissions(folder.file(QStringLiteral("fake-browser")),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    // A user with newspapers to load over a permanent connection; more of them than the test
    // lets open, so that the stop comes while the sequence still has some to go.
    QStringList addresses = { QStringLiteral("http://127.0.0.1:9/morning?edition=1&lang=en"),
        QStringLiteral("https://127.0.0.1:9/the%20daily/front.html") };
    QStringList titles = { QStringLiteral("The Morning Post"), QStringLiteral("The Daily") };
    for (int i = 3; i <= 8; ++i) {
        addresses << QStringLiteral("http://127.0.0.1:9/paper%1").arg(i);
        titles << QStringLiteral("The Paper %1").arg(i);
    }
    const QDateTime wake = alarm_test::tomorrowAtSeven();
    ASSERT_TRUE(alarm_test::saveUserWakingAt(folder, wake, [&](AppState& s) {
        s.settings.DoCon = 1;
        s.settings.ChoixConnexion = 1;
        s.settings.Browser = folder.file(QStringLiteral("fake-browser"));
        s.Adresses.clear();
        for (int i = 0; i < addresses.size(); ++i)
            s.Adresses << titles[i] + QStringLiteral(" @ ") + addresses[i];
    }));
    ASSERT_TRUE(folder.read(QStringLiteral("selpap.txt")).contains("The Daily"));

    ASSERT_TRUE(alarm_test::startBefore(program, wake));
    Monitor monitor(program.soundServer()->sink(), program.soundServer()->address());
    ASSERT_TRUE(monitor.started()) << "parec did not start";
    ASSERT_TRUE(alarm_test::stillBefore(program, wake, 500));
    ASSERT_TRUE(alarm_test::waitUntilProgramTime(program, wake.addMSecs(-500)))
        << alarm_test::report(program);
    EXPECT_TRUE(browserStarts().isEmpty()) << "a newspaper opened before the alarm";
    ASSERT_GE(monitor.waitForSound(15000), 0) << "the alarm was not heard; " << alarm_test::report(program);

    // The first two newspapers, each address one argument, while the alarm rings.
    ASSERT_TRUE(program.waitUntil([&] { return browserStarts().size() >= 2; }, 30000))
        << browserStarts().size() << " browser starts; " << alarm_test::report(program);
    EXPECT_GT(monitor.rmsOver(300), 300) << "the alarm fell silent while the newspapers opened";

    // Alt+P while the sequence goes on: the alarm stops and no newspaper opens after it,
    // but for one the program may have been starting as the key came.
    const qint64 pressedAt = QDateTime::currentMSecsSinceEpoch();
    program.press({ QStringLiteral("alt+p") });
    EXPECT_TRUE(program.waitForOutput(QStringLiteral("The alarm has been stopped")))
        << alarm_test::report(program);
    EXPECT_TRUE(monitor.fallsQuiet(15000, 100, 500)) << "still ringing after the stop";
    // Two of the three seconds' waits, for what would still come.
    program.waitUntil([] { return false; }, 7000);

    const QList<BrowserStart> starts = browserStarts();
    ASSERT_GE(starts.size(), 2);
    EXPECT_LT(starts.size(), addresses.size()) << "the stop did not end the sequence";
    int afterThePress = 0;
    for (qsizetype i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(starts[i].arguments, QStringList { addresses[i] })
            << "not the newspaper's address as one argument";
        if (starts[i].atMs > pressedAt)
            ++afterThePress;
        if (i > 0) {
            EXPECT_GE(starts[i].atMs - starts[i - 1].atMs, 2900)
                << "the newspaper did not wait for the one before";
        }
    }
    EXPECT_LE(afterThePress, 1) << "newspapers opened after the stop";
    EXPECT_FALSE(program.output().contains(QStringLiteral("could not be opened")))
        << alarm_test::report(program);
}

} // namespace
