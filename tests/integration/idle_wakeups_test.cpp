// bench/wakeups.sh on a real second process whose threads end and start inside the window it
// measures: the count holds every thread's wake-ups in the window and no others.
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// A process with a thread that wakes up many times before the window and ends inside it, and a
// second thread born inside the window that wakes up a known number of times, then ends too.
const char* const kThreads = R"(
import sys, threading, time
def sleeper(n, gate):
    for _ in range(n):
        time.sleep(0.0005)
    print("ready", flush=True)
    gate.wait()
gates = {"a": threading.Event(), "b": threading.Event()}
threads = {"a": threading.Thread(target=sleeper, args=(1500, gates["a"]))}
threads["a"].start()
while True:
    command = sys.stdin.readline().strip()
    if command == "end-a":
        gates["a"].set(); threads["a"].join()
        threads["b"] = threading.Thread(target=sleeper, args=(400, gates["b"])); threads["b"].start()
    elif command == "end-b":
        gates["b"].set(); threads["b"].join(); print("gone", flush=True)
    else:
        break
)";

// Blocks until a whole line has arrived on the given channel and returns it without its line end.
// On a timeout or a dead process it returns a "(nothing: ...)" text instead, which matches no
// expected word, so the caller's ASSERT_EQ fails and shows the reason. The 30 seconds apply to
// each wait, not to the whole call.
QByteArray nextLine(QProcess& p, QProcess::ProcessChannel channel)
{
    // canReadLine() and waitForReadyRead() look at the current read channel only, so it is chosen
    // before either is asked.
    p.setReadChannel(channel);
    while (!p.canReadLine()) {
        if (!p.waitForReadyRead(30000))
            return QByteArray("(nothing: ") + p.errorString().toUtf8() + ")";
    }
    return p.readLine().trimmed();
}

TEST(IdleWakeups, ThreadsThatEndOrStartInTheWindowCountWhatTheyDidInIt)
{
    QProcess threads;
    threads.start(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), QString::fromUtf8(kThreads) });
    ASSERT_TRUE(threads.waitForStarted(10000));
    // "ready" means that the first thread has done its 1500 sleeps and is waiting at its gate: all
    // of them lie before the window.
    ASSERT_EQ(nextLine(threads, QProcess::StandardOutput), QByteArray("ready"));

    QProcess counter;
    counter.start(QStringLiteral("bash"),
        { QStringLiteral(SOLVANE_SOURCE_DIR "/bench/wakeups.sh"), QString::number(threads.processId()) });
    ASSERT_TRUE(counter.waitForStarted(10000));
    // The first thread may end only after this reading, which holds its 1500 earlier wake-ups as
    // the starting point.
    ASSERT_EQ(nextLine(counter, QProcess::StandardError), QByteArray("sampled"));

    // The first thread ends; the second is born and wakes up 400 times.
    threads.write("end-a\n");
    ASSERT_EQ(nextLine(threads, QProcess::StandardOutput), QByteArray("ready"));
    // A newline asks for a reading in mid-window, taken while the second thread still waits at its
    // gate; by the end of the window that thread is gone.
    counter.write("\n");
    ASSERT_EQ(nextLine(counter, QProcess::StandardError), QByteArray("sampled"));
    threads.write("end-b\n");
    ASSERT_EQ(nextLine(threads, QProcess::StandardOutput), QByteArray("gone"));

    // End of input, unlike a newline, closes the window: the script prints its total and exits.
    counter.closeWriteChannel();
    ASSERT_TRUE(counter.waitForFinished(30000));
    EXPECT_EQ(counter.exitCode(), 0) << counter.readAllStandardError().toStdString();
    bool number = false;
    const qlonglong count = counter.readAllStandardOutput().trimmed().toLongLong(&number);
    // Any word but the two "end" commands breaks the Python loop.
    threads.write("quit\n");
    threads.waitForFinished(10000);

    ASSERT_TRUE(number);
    // The second thread's 400 sleeps set the lower bound. The upper one leaves room for the main
    // thread's few wake-ups, but not for the first thread's 1500.
    EXPECT_GE(count, 400) << "the second thread's wake-ups are missing";
    EXPECT_LT(count, 1500) << "wake-ups from before the window were counted";
}

TEST(IdleWakeups, AProcessThatIsNotThereIsTold)
{
    QProcess counter;
    counter.start(QStringLiteral("bash"),
        { QStringLiteral(SOLVANE_SOURCE_DIR "/bench/wakeups.sh"), QStringLiteral("0") });
    ASSERT_TRUE(counter.waitForFinished(30000));
    EXPECT_NE(counter.exitCode(), 0);
    EXPECT_TRUE(counter.readAllStandardOutput().isEmpty());
}

TEST(IdleWakeups, EachThreadsCountAddsUpToTheTotal)
{
    QProcess threads;
    threads.start(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), QString::fromUtf8(kThreads) });
    ASSERT_TRUE(threads.waitForStarted(10000));
    ASSERT_EQ(nextLine(threads, QProcess::StandardOutput), QByteArray("ready"));

    QProcess counter;
    // Starts from the system's environment because setProcessEnvironment() replaces all of it,
    // PATH included.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WAKEUPS_BY_THREAD"), QStringLiteral("1"));
    counter.setProcessEnvironment(env);
    counter.start(QStringLiteral("bash"),
        { QStringLiteral(SOLVANE_SOURCE_DIR "/bench/wakeups.sh"), QString::number(threads.processId()) });
    ASSERT_TRUE(counter.waitForStarted(10000));
    ASSERT_EQ(nextLine(counter, QProcess::StandardError), QByteArray("sampled"));
    threads.write("end-a\n");
    ASSERT_EQ(nextLine(threads, QProcess::StandardOutput), QByteArray("ready"));
    counter.closeWriteChannel();
    ASSERT_TRUE(counter.waitForFinished(30000));
    EXPECT_EQ(counter.exitCode(), 0);
    const qlonglong total = counter.readAllStandardOutput().trimmed().toLongLong();
    // The second thread must be let through its gate before "quit": Python waits for its running
    // threads at exit and would otherwise hang.
    threads.write("end-b\n");
    threads.write("quit\n");
    threads.waitForFinished(10000);

    qlonglong sum = 0;
    qlonglong most = 0;
    int lines = 0;
    for (const QByteArray& line : counter.readAllStandardError().split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        // A thread's line has at least three fields, its count first; the empty piece after the
        // last newline is skipped here too.
        if (fields.size() < 3)
            continue; // "sampled"
        ++lines;
        sum += fields.at(0).toLongLong();
        most = std::max(most, fields.at(0).toLongLong());
        EXPECT_GT(fields.at(1).toLongLong(), 0) << line.toStdString();
    }
    EXPECT_GE(lines, 2) << "the main thread and the one born in the window";
    EXPECT_EQ(sum, total);
    EXPECT_GE(most, 400) << "the thread born in the window";
}

} // namespace
