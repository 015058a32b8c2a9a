// The quit sequence in a real second process: a logout's SIGTERM (and SIGHUP, SIGINT) must
// stop the ringing alarm, save and end the process with 0.
#include "shell/quit_sequence.h"
#include "shell/shell_ui_port.h"
#include "support/quiet_main_window_actions.h"

#include "core/app_state.h"
#include "core/program_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <cstdio>
#include <ostream>

namespace {

// Starts this same test binary a second time as a child, whose disabled test sets up a ringing
// alarm and waits to be ended. The child prints a ready word on stdout, which the parent waits for
// before it sends a signal. Its stop and save callbacks append lines to a report file under a
// temporary home. The parent reads that file once the child has ended, so the order and number of
// its lines show what the quit did.
const QString kReport = QStringLiteral("quit-report.txt");
const QByteArray kReady = "quit-child-ready";

void report(const QString& line)
{
    // Append keeps earlier lines, so a repeated save shows up as an extra line instead of
    // replacing the first.
    QFile f(ProgramFolder::file(kReport));
    if (f.open(QIODevice::Append))
        f.write(line.toUtf8() + '\n');
}

// The child: a program with a ringing alarm, waiting in its event loop.
TEST(QuitChild, DISABLED_RunsUntilItIsEnded)
{
    const QByteArray mode = qgetenv("SOLVANE_QUIT_CHILD_MODE");
    QDir().mkpath(ProgramFolder::path());
    AppState& s = AppState::instance();
    // The parent expects the save to report 2: the quit counts one more use on top of this 1.
    s.settings.FirstTimer = 1;
    s.AlarmState = 1;
    // The stop clears AlarmState, so a save that ran before it would report AlarmState=1 and fail
    // the parent's comparison.
    struct ReportingActions final : QuietMainWindowActions {
        void StopperAlarme() override
        {
            report(QStringLiteral("stopped"));
            AppState::instance().AlarmState = 0;
        }
        void SaveChanges() override
        {
            const AppState& s = AppState::instance();
            report(QStringLiteral("saved FirstTimer=%1 AlarmState=%2")
                       .arg(s.settings.FirstTimer)
                       .arg(s.AlarmState));
        }
    } actions;
    QWidget window;
    window.show();
    QuitSequence quit(&window, actions);
    // Must come before the ready word: a signal sent without handlers in place would kill the
    // child by its default action.
    ASSERT_TRUE(quit.installSignalHandlers());

    if (mode == "beforeloop") {
        std::printf("%s\n", kReady.constData());
        // Stdout is a pipe here and therefore buffered; without the flush the parent would go on
        // waiting for the word.
        std::fflush(stdout);
        quit.QuitDefinitively(); // an early quit, before the event loop runs
    }
    // Runs once exec() handles events, so outside "beforeloop" the ready word means that the loop
    // is running. The mode "idle" matches no branch and just waits.
    QTimer::singleShot(0, [&] {
        if (mode != "beforeloop") {
            std::printf("%s\n", kReady.constData());
            std::fflush(stdout);
        }
        if (mode == "modal") {
            QMessageBox box(
                QMessageBox::Information, QStringLiteral("Solvane"), QStringLiteral("Time to wake up"));
            // Opens a nested event loop inside this callback; the quit has to end both loops
            // before the outer exec() returns.
            box.exec();
        } else if (mode == "notice") {
            openNotice(&window, QStringLiteral("Some of your settings had to be reset"));
        } else if (mode == "loopquit") {
            QCoreApplication::quit();
        }
    });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(quit.underWay());
}

struct Case {
    const char* name;
    const char* mode;
    int signal; // 0: none sent
    int times = 1;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class QuitInSecondProcess : public ::testing::TestWithParam<Case> { };

TEST_P(QuitInSecondProcess, SavesOnceAndExitsWithZero)
{
    const Case c = GetParam();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("SOLVANE_QUIT_CHILD_MODE"), QString::fromLatin1(c.mode));
    QProcess child;
    child.setProcessEnvironment(env);
    // The filter keeps the child from running the parent's tests, which would start further
    // children. The extra flag is needed because of the DISABLED_ prefix.
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=QuitChild.*") });
    ASSERT_TRUE(child.waitForStarted(30000));

    QByteArray out;
    while (!out.contains(kReady) && child.state() == QProcess::Running) {
        child.waitForReadyRead(30000);
        out += child.readAllStandardOutput();
    }
    ASSERT_TRUE(out.contains(kReady)) << out.toStdString();
    // A second signal follows at once, without waiting for the first quit to finish; signal 0
    // skips the loop.
    for (int i = 0; i < c.times && c.signal; ++i)
        ::kill(static_cast<pid_t>(child.processId()), c.signal);

    ASSERT_TRUE(child.waitForFinished(60000)) << "the child did not end";
    out += child.readAllStandardOutput();
    const std::string all = out.toStdString() + child.readAllStandardError().toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << all;
    EXPECT_EQ(child.exitCode(), 0) << all;

    QFile reportFile(home.path() + QStringLiteral("/solvane/") + kReport);
    ASSERT_TRUE(reportFile.open(QIODevice::ReadOnly)) << "nothing was saved\n" << all;
    const QList<QByteArray> lines = reportFile.readAll().split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], "stopped");
    EXPECT_EQ(lines[1], "saved FirstTimer=2 AlarmState=0");
    // A second pass through the quit could count another use and save 3, so both values are
    // counted and their sum must be 1.
    EXPECT_EQ(
        lines.count("saved FirstTimer=2 AlarmState=0") + lines.count("saved FirstTimer=3 AlarmState=0"), 1)
        << "saved more than once";
}

INSTANTIATE_TEST_SUITE_P(Endings, QuitInSecondProcess,
    ::testing::Values(Case { "sigterm", "idle", SIGTERM }, Case { "sighup", "idle", SIGHUP },
        Case { "sigint", "idle", SIGINT }, Case { "sigterm_twice", "idle", SIGTERM, 2 },
        Case { "sigterm_in_modal_box", "modal", SIGTERM },
        Case { "sigterm_during_a_notice", "notice", SIGTERM }, Case { "loop_ended_elsewhere", "loopquit", 0 },
        Case { "quit_before_the_loop", "beforeloop", 0 }),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
