// The newspapers after the wake-up alarm, end to end: the built program on the test display with
// the private sound server, a permanent connection and a recording stand-in as the browser. Each
// newspaper must reach the browser as one argument, three seconds after the one before, while
// the alarm rings; a stop ends the sequence.
#include "core/app_state.h"
#include "core/ole_date.h"
#include "core/settings_store.h"
#include "integration/built_program.h"
#include "integration/sound_monitor.h"
#include "support/temp_program_folder.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using sound_test::Monitor;

namespace {

struct BrowserStart {
    qint64 atMs;
    QStringList arguments;
};

class NewspapersAfterAlarm : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString why;
        ASSERT_TRUE(sound_test::privateSoundServer(&why)) << why.toStdString();
        display = qEnvironmentVariable("SOLVANE_TEST_DISPLAY");
        ASSERT_FALSE(display.isEmpty()) << "SOLVANE_TEST_DISPLAY is not set: run through scripts/test.sh";
        ASSERT_TRUE(QFile::exists(binary)) << binary.toStdString();
    }

    // A sound client is asked to quit, never killed: a killed one can leave the sound server's
    // shared memory locked.
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.terminate();
            program.waitForFinished(60000);
        }
    }

    QStringList xdotool(const QStringList& args)
    {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("DISPLAY"), display);
        p.setProcessEnvironment(e);
        p.start(QStringLiteral("xdotool"), args);
        p.waitForFinished(10000);
        return QString::fromLocal8Bit(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QString waitForWindow()
    {
        for (int i = 0; i < 300 && program.state() == QProcess::Running; ++i) {
            const QStringList w = xdotool(
                { QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--pid"), QString::number(program.processId()), QStringLiteral("--name"),
                    QStringLiteral("^Solvane$") });
            if (!w.isEmpty())
                return w.first();
            Monitor::waitFor([] { return false; }, 50);
        }
        return {};
    }

    void press(const QString& window, const QString& keys)
    {
        xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), window });
        xdotool({ QStringLiteral("key"), keys });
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

    QString said()
    {
        log += QString::fromLocal8Bit(program.readAllStandardError());
        return log;
    }

    const QString binary = QStringLiteral(SOLVANE_BINARY_DIR "/app/solvane");
    QString display;
    const QString sinkName = QStringLiteral("solvane_test");
    TempProgramFolder folder;
    QProcess program;
    QString log;
};

TEST_F(NewspapersAfterAlarm, OpensEachNewspaperThreeSecondsApartWhileRingingUntilStopped)
{
    folder.installSupplied();
    folder.write(QStringLiteral("fake-browser"),
        "#!/bin/sh\n"
        "log=\"$(dirname \"$0\")/browser.log\"\n"
        "{ echo \"start $(date +%s%3N)\"; for a in \"$@\"; do echo \"arg $a\"; done; echo end; } >> "
        "\"$log\"\n");
    ASSERT_TRUE(QFile::setPermissions(folder.file(QStringLiteral("fake-browser")),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    // A user whose wake-up time is the next minute (or the one after, so that the start has
    // time to finish), with the newspapers to load over a permanent connection.
    ASSERT_TRUE(CreateUser());
    AppState& s = AppState::instance();
    const QDateTime now = QDateTime::currentDateTime();
    QDateTime wake = now.addSecs(now.time().second() < 45 ? 60 : 120);
    wake.setTime(QTime(wake.time().hour(), wake.time().minute()));
    s.record.dailyWakeTime = OleDate::fromDateTime(wake.date(), wake.time());
    s.settings.FirstTimer = 20;
    s.settings.DoCon = 1;
    s.settings.ChoixConnexion = 1;
    s.settings.Browser = folder.file(QStringLiteral("fake-browser"));
    const QStringList addresses = { QStringLiteral("http://127.0.0.1:9/morning?edition=1&lang=en"),
        QStringLiteral("https://127.0.0.1:9/the%20daily/front.html"),
        QStringLiteral("http://127.0.0.1:9/third") };
    s.Adresses = { QStringLiteral("The Morning Post @ ") + addresses[0],
        QStringLiteral("The Daily @ ") + addresses[1], QStringLiteral("The Third @ ") + addresses[2] };
    SaveChanges();
    ASSERT_TRUE(folder.read(QStringLiteral("selpap.txt")).contains("The Daily"));

    const QProcessEnvironment env = builtProgramEnvironment(display);
    program.setProcessEnvironment(env);
    program.start(binary, {});
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString window = waitForWindow();
    ASSERT_FALSE(window.isEmpty()) << "no window; the program said: " << said().toStdString();

    Monitor monitor(sinkName);
    ASSERT_TRUE(monitor.started()) << "parec did not start";
    const qint64 untilListen = QDateTime::currentDateTime().msecsTo(wake) - 2000;
    ASSERT_GT(untilListen, 0) << "the start took too long";
    Monitor::waitFor([] { return false; }, int(untilListen));
    EXPECT_TRUE(browserStarts().isEmpty()) << "a newspaper opened before the alarm";
    ASSERT_GE(monitor.waitForSound(10000), 0)
        << "the alarm was not heard; the program said: " << said().toStdString();

    // The first two newspapers, each address one argument, three seconds apart.
    ASSERT_TRUE(Monitor::waitFor([&] { return browserStarts().size() >= 2; }, 15000))
        << browserStarts().size() << " browser starts; the program said: " << said().toStdString();
    EXPECT_GT(monitor.rmsOver(300), 300) << "the alarm fell silent while the newspapers opened";
    press(window, QStringLiteral("alt+p"));
    const QList<BrowserStart> starts = browserStarts();
    ASSERT_GE(starts.size(), 2);
    EXPECT_EQ(starts[0].arguments, QStringList { addresses[0] });
    EXPECT_EQ(starts[1].arguments, QStringList { addresses[1] });
    const qint64 gap = starts[1].atMs - starts[0].atMs;
    EXPECT_GE(gap, 2900) << "the second newspaper did not wait for the first";
    EXPECT_LT(gap, 4500) << "the second newspaper came late";

    // Alt+P in the wait before the third: the alarm stops and the third never opens.
    EXPECT_TRUE(
        Monitor::waitFor([&] { return said().contains(QStringLiteral("The alarm has been stopped")); }, 3000))
        << said().toStdString();
    EXPECT_TRUE(monitor.fallsQuiet(3000, 100, 500)) << "still ringing after the stop";
    Monitor::waitFor([] { return false; }, 5000);
    EXPECT_EQ(browserStarts().size(), 2) << "a newspaper opened after the stop";
    EXPECT_FALSE(said().contains(QStringLiteral("could not be opened"))) << said().toStdString();
}

}
