// The built program on the test display: a wake-up time changed from the keyboard reaches
// "sv.ini" shortly after the last key, while the program runs on, so a power cut in the night
// cannot take it back.
#include "core/app_state.h"
#include "core/ole_date.h"
#include "core/settings_record.h"
#include "core/settings_store.h"
#include "support/temp_program_folder.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class KeyboardSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        display = qEnvironmentVariable("SOLVANE_TEST_DISPLAY");
        ASSERT_FALSE(display.isEmpty()) << "SOLVANE_TEST_DISPLAY is not set: run through scripts/test.sh";
        ASSERT_TRUE(QFile::exists(binary)) << binary.toStdString();
    }
    void TearDown() override
    {
        if (program.state() == QProcess::NotRunning)
            return;
        program.terminate();
        if (!program.waitForFinished(15000)) {
            program.kill();
            program.waitForFinished(10000);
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
            QTest::qWait(50);
        }
        return {};
    }
    // The daily wake-up time "sv.ini" holds now, as a time of day.
    QTime storedWakeTime() const
    {
        SettingsRecord record;
        if (SettingsRecordFile::decode(folder.read(QStringLiteral("sv.ini")), record)
            < SettingsRecordFile::kUsedSize)
            return {};
        return OleDate::time(record.dailyWakeTime);
    }

    const QString binary = QStringLiteral(SOLVANE_BINARY_DIR "/app/solvane");
    QString display;
    TempProgramFolder folder;
    QProcess program;
};

TEST_F(KeyboardSave, TheNewWakeUpTimeIsOnDiskWhileTheProgramRuns)
{
    // A user who wakes at 6:00; the program starts as on any ordinary day.
    folder.installSupplied();
    ASSERT_TRUE(CreateUser());
    AppState& s = AppState::instance();
    s.record.dailyWakeTime = OleDate::fromDateTime(QDate::currentDate(), QTime(6, 0));
    s.settings.FirstTimer = 20;
    SaveChanges();
    ASSERT_EQ(storedWakeTime(), QTime(6, 0));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display);
    env.remove(QStringLiteral("SOLVANE_DATA_DIR"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(binary, {});
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString window = waitForWindow();
    ASSERT_FALSE(window.isEmpty()) << "no window; the program said: " << program.readAll().toStdString();

    // An hour later, then three minutes earlier (there is no window manager on the test display).
    xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), window });
    xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+Up"), QStringLiteral("alt+Down"),
        QStringLiteral("alt+Down"), QStringLiteral("alt+Down") });

    const QTime expected(6, 57);
    for (int i = 0; i < 400 && storedWakeTime() != expected && program.state() == QProcess::Running; ++i)
        QTest::qWait(50);
    EXPECT_EQ(storedWakeTime(), expected) << "sv.ini holds " << storedWakeTime().toString().toStdString();
    EXPECT_EQ(program.state(), QProcess::Running) << program.readAll().toStdString();
}

} // namespace
