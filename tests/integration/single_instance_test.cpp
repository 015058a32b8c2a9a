// Starts the built program twice on the test display with a fresh program folder: the first
// start shows the round window, the second hands over through "show.txt" and ends.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class TwoStarts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        display = qEnvironmentVariable("SOLVANE_TEST_DISPLAY");
        ASSERT_FALSE(display.isEmpty()) << "SOLVANE_TEST_DISPLAY is not set: run through scripts/test.sh";
        ASSERT_TRUE(QFile::exists(binary)) << binary.toStdString();
        ASSERT_TRUE(home.isValid());
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display);
        env.remove(QStringLiteral("SOLVANE_DATA_DIR"));
    }
    void TearDown() override
    {
        if (first.state() != QProcess::NotRunning) {
            first.kill();
            first.waitForFinished(10000);
        }
    }

    QString programFile(const QString& name) const { return home.filePath(QStringLiteral("data/solvane/") + name); }
    QByteArray read(const QString& name) const
    {
        QFile f(programFile(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The visible top-level windows titled "Solvane" that the process owns.
    QStringList windowsOf(qint64 pid) const
    {
        QProcess search;
        QProcessEnvironment e = env;
        search.setProcessEnvironment(e);
        search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                                                 QStringLiteral("--pid"), QString::number(pid),
                                                 QStringLiteral("--name"), QStringLiteral("^Solvane$")});
        search.waitForFinished(10000);
        return QString::fromLocal8Bit(search.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QStringList waitForWindow(qint64 pid)
    {
        for (int i = 0; i < 300; ++i) {
            const QStringList w = windowsOf(pid);
            if (!w.isEmpty() || first.state() == QProcess::NotRunning)
                return w;
            QTest::qWait(50);
        }
        return {};
    }

    const QString binary = QStringLiteral(SOLVANE_BINARY_DIR "/app/solvane");
    QString display;
    QTemporaryDir home;
    QProcessEnvironment env;
    QProcess first;
};

}

TEST_F(TwoStarts, TheFirstShowsTheWindowAndTheSecondHandsOverAndEnds)
{
    first.setProcessEnvironment(env);
    first.setProcessChannelMode(QProcess::MergedChannels);
    first.start(binary, {});
    ASSERT_TRUE(first.waitForStarted(10000));
    const QStringList windows = waitForWindow(first.processId());
    ASSERT_EQ(windows.size(), 1) << "no window appeared; output: " << first.readAll().toStdString();

    // The supplied files were copied into the fresh folder, the start wrote its files.
    for (const char* supplied : {"data-cat.txt", "categories.txt"})
        EXPECT_TRUE(QFile::exists(programFile(QLatin1String(supplied)))) << supplied;
    EXPECT_EQ(read(QStringLiteral("data-cat.txt")), [] {
        QFile f(QStringLiteral(SOLVANE_SOURCE_DIR "/data/data-cat.txt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
    }());
    EXPECT_EQ(read(QStringLiteral("alarmts.txt")), QByteArray("\r\n"));
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("show.txt"))));

    QProcess second;
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(binary, {});
    ASSERT_TRUE(second.waitForFinished(20000)) << "the second start did not end";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAll().toStdString();
    // The running program polls for the hand-off each second: it may have taken it already.
    const QByteArray handOff = read(QStringLiteral("show.txt"));
    EXPECT_TRUE(handOff == QByteArray("show\r\n") || !QFile::exists(programFile(QStringLiteral("show.txt"))))
        << handOff.toStdString();
    for (int i = 0; i < 60 && QFile::exists(programFile(QStringLiteral("show.txt"))); ++i)
        QTest::qWait(50);
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("show.txt")))) << "the running program did not take the hand-off";
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(windowsOf(first.processId()).size(), 1);

    // A first run saves the defaults: "news.ini" (the settings line and an empty line) and "sv.ini".
    const bool newsIni = QFile::exists(programFile(QStringLiteral("news.ini")));
    const bool svIni = QFile::exists(programFile(QStringLiteral("sv.ini")));
    ASSERT_TRUE(newsIni);
    ASSERT_TRUE(svIni);
    const QByteArray news = read(QStringLiteral("news.ini"));
    const QList<QByteArray> lines = news.split('\n');
    ASSERT_EQ(lines.size(), 3) << news.toStdString();
    EXPECT_TRUE(lines[0].endsWith('\r'));
    EXPECT_EQ(lines[1], QByteArray("\r"));
    EXPECT_EQ(lines[2], QByteArray());
    EXPECT_TRUE(lines[0].startsWith(" #")) << news.toStdString();
}

TEST_F(TwoStarts, ALockLeftByADeadProgramDoesNotStopTheNextStart)
{
    first.setProcessEnvironment(env);
    first.start(binary, {});
    ASSERT_TRUE(first.waitForStarted(10000));
    ASSERT_EQ(waitForWindow(first.processId()).size(), 1);
    first.kill(); // no chance to release its lock
    first.waitForFinished(10000);
    ASSERT_TRUE(QFile::exists(programFile(QStringLiteral("solvane.lock"))));

    first.start(binary, {});
    ASSERT_TRUE(first.waitForStarted(10000));
    EXPECT_EQ(waitForWindow(first.processId()).size(), 1);
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("show.txt"))));
}
