/*
 * Runs the built program as a child process and drives it from a test through signals, xdotool and
 * a clock-offset file. start() checks the surroundings, brings up the display and sound server,
 * builds the child's environment, writes the offset and only then launches. Output collects in
 * m_output through readOutput(), which the process's signal and the waiting calls share;
 * waitUntil() is the loop under the waits for a window, a text or the end. The offset in
 * m_offsetMs ties start(), setClock(), suspend() and now() together. start() can be called again
 * once the previous run is over.
 */
#include "support/program_under_test.h"

#include "support/temp_program_folder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QThread>

#include <csignal>
#include <cstdio>

namespace {

const QString kBinary = QStringLiteral(SOLVANE_BINARY_DIR "/app/solvane");
// Milliseconds allowed for a single step: the launch, the end after a signal, one xdotool run, the
// freeze in suspend().
constexpr int kEndMs = 10000;

// Whether every thread of the process is stopped: a SIGSTOP is not complete before that.
bool allThreadsStopped(qint64 pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    const QStringList ids = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // No entries means the process is gone or unreadable, which must not pass as stopped just
    // because the loop finds nothing to object to.
    if (ids.isEmpty())
        return false;
    for (const QString& id : ids) {
        QFile stat(tasks.filePath(id + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        // "tid (name) state ...", where the name may hold spaces and parentheses.
        const QByteArray line = stat.readAll();
        // The last parenthesis closes the name, and the state is two characters on: "12 (a) b) T
        // 1" gives T. T is stopped by a signal, t stopped by a tracer.
        const qsizetype close = line.lastIndexOf(')');
        if (close < 0 || close + 2 >= line.size() || (line[close + 2] != 'T' && line[close + 2] != 't'))
            return false;
    }
    return true;
}

} // namespace

ProgramUnderTest::ProgramUnderTest(const TempProgramFolder& folder)
    : m_folder(folder)
{
    // Stderr joins stdout here, so readAllStandardOutput() in readOutput() gets both in the order
    // they arrive.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process, [this] { readOutput(); });
}

ProgramUnderTest::~ProgramUnderTest()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(pid()), SIGCONT); // left frozen by a test that failed during a suspend
    // A stopped process would not act on SIGTERM until continued, hence the SIGCONT first.
    m_process.terminate();
    if (!m_process.waitForFinished(kEndMs)) {
        m_process.kill();
        m_process.waitForFinished(kEndMs);
    }
    readOutput();
}

QString ProgramUnderTest::missingServices()
{
    for (const char* name : { "SOLVANE_TEST_RUNTIME", "SOLVANE_TEST_SYSTEM_BUS" }) {
        if (qEnvironmentVariableIsEmpty(name))
            return QStringLiteral("%1 is not set: run the tests through scripts/test.sh")
                .arg(QLatin1String(name));
    }
    const QString runtime = qEnvironmentVariable("SOLVANE_TEST_RUNTIME");
    const QString home = qEnvironmentVariable("HOME");
    // An empty runtime path would match whatever HOME holds, so this test relies on the loop above
    // having ruled that out.
    if (!home.startsWith(runtime))
        return QStringLiteral("HOME (%1) is not the test home under %2: the program would reach the "
                              "user's own mixer and autostart folder")
            .arg(home, runtime);
    if (!QFile::exists(kBinary))
        return kBinary + QStringLiteral(" is not built");
    return {};
}

QProcessEnvironment ProgramUnderTest::environment(const Options& options) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Ways to the caller's own services, and settings of the program that only tests choose.
    for (const char* name : { "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY", "SOLVANE_SYSTEM_BUS_ADDRESS",
             "SOLVANE_DATA_DIR", "SOLVANE_CLOCK_OFFSET_FILE", "PULSE_SINK" })
        env.remove(QLatin1String(name));
    const QString runtime = qEnvironmentVariable("SOLVANE_TEST_RUNTIME");
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), m_display.name());
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
        QStringLiteral("unix:path=") + runtime + QStringLiteral("/session-bus"));
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
        options.systemBus.isEmpty() ? qEnvironmentVariable("SOLVANE_TEST_SYSTEM_BUS") : options.systemBus);
    // The mixer reaches the same server: ALSA's "default" of the test home is PulseAudio's.
    env.insert(QStringLiteral("PULSE_SERVER"),
        options.soundServer.isEmpty() ? m_ownServer.address() : options.soundServer);
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("solvane.scroller.info=true"));
    env.insert(
        QStringLiteral("SOLVANE_CLOCK_OFFSET_FILE"), m_clockDir.filePath(QStringLiteral("clock-offset")));
    // The order decides who wins: the test's own variables replace the defaults above, and a name
    // that is also in `unset` ends up removed.
    for (const QString& name : options.environment.keys())
        env.insert(name, options.environment.value(name));
    for (const QString& name : options.unset)
        env.remove(name);
    return env;
}

bool ProgramUnderTest::start(const Options& options)
{
    // The checks run in turn and the first failure keeps its message; a good start leaves m_error
    // empty, clearing the one from an earlier attempt.
    m_error = missingServices();
    if (m_error.isEmpty() && m_process.state() != QProcess::NotRunning)
        m_error = QStringLiteral("the program is running already");
    if (m_error.isEmpty() && !m_clockDir.isValid())
        m_error = QStringLiteral("no folder for the clock offset: ") + m_clockDir.errorString();
    if (!m_error.isEmpty())
        return false;
    // The display and the own sound server stay up from one start to the next.
    if (!m_display.start(&m_error))
        return false;
    m_usesOwnServer = options.soundServer.isEmpty();
    if (m_usesOwnServer && !m_ownServer.start(&m_error))
        return false;

    // environment() reads the display's name and the own server's address, so it comes after both
    // have been started.
    m_process.setProcessEnvironment(environment(options));
    // Set at each start, even when empty, because QProcess keeps the modifier and a later run
    // would otherwise inherit it.
    m_process.setChildProcessModifier(options.childSetup);
    // These belong to one run. m_echoed is an index into m_output, so the two are reset together,
    // and an old window id would satisfy waitForWindow() at once.
    m_output.clear();
    m_echoed = 0;
    m_window.clear();

    // With 06:00 on the system clock and startAt 07:00 the offset is 3600000 ms. Zero is written
    // too, so that an offset left by an earlier run does not carry over.
    const qint64 offset
        = options.startAt.isValid() ? QDateTime::currentDateTime().msecsTo(options.startAt) : 0;
    if (!writeOffset(offset)) {
        m_error = QStringLiteral("the clock offset could not be written");
        return false;
    }
    m_process.start(kBinary, options.arguments);
    if (!m_process.waitForStarted(kEndMs)) {
        m_error = QStringLiteral("the program did not start: ") + m_process.errorString();
        return false;
    }
    return true;
}

qint64 ProgramUnderTest::pid() const
{
    return m_process.processId();
}

// Returns the non-empty lines xdotool printed. Its exit code is not looked at: a failed run or a
// search without a match shows as an empty list.
QStringList ProgramUnderTest::xdotool(const QStringList& args) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display.name());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(kEndMs);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList ProgramUnderTest::windows() const
{
    if (m_process.state() != QProcess::Running)
        return {};
    // Without --all, xdotool accepts a window that meets any one of the conditions, so other
    // programs' windows could match by name alone.
    return xdotool({ QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
        QStringLiteral("--pid"), QString::number(pid()), QStringLiteral("--name"),
        QStringLiteral("^Solvane$") });
}

QStringList ProgramUnderTest::windowTitles() const
{
    if (m_process.state() != QProcess::Running)
        return {};
    QStringList titles;
    // The pattern "." matches any title of at least one character. A window that closes between
    // the search and the name query gives an empty title through value(0).
    for (const QString& id :
        xdotool({ QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
            QStringLiteral("--pid"), QString::number(pid()), QStringLiteral("--name"), QStringLiteral(".") }))
        titles << xdotool({ QStringLiteral("getwindowname"), id }).value(0);
    return titles;
}

// The first id found is kept in m_window for the rest of the run; if no window is visible later,
// that id is still returned.
QString ProgramUnderTest::waitForWindow(int timeoutMs)
{
    waitUntil(
        [this] {
            const QStringList shown = windows();
            if (!shown.isEmpty())
                m_window = shown.first();
            return !m_window.isEmpty();
        },
        timeoutMs);
    return m_window;
}

void ProgramUnderTest::press(const QStringList& keys)
{
    if (m_window.isEmpty() && waitForWindow().isEmpty())
        return;
    // --sync holds xdotool until the focus has moved; keys sent sooner could go nowhere.
    xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_window });
    xdotool(QStringList { QStringLiteral("key") } + keys);
}

void ProgramUnderTest::readOutput()
{
    m_output += QString::fromUtf8(m_process.readAllStandardOutput());
    // Echoed line by line as it comes, so a test ended at its deadline still shows where the
    // program was; the last, unfinished line once the program has ended.
    const qsizetype end = m_process.state() == QProcess::NotRunning
        ? m_output.size()
        : m_output.lastIndexOf(QLatin1Char('\n')) + 1;
    // While the program runs, `end` is just past the last newline: for "a\nb" it is 2, so "a" is
    // echoed and "b" waits. With no newline yet it is 0.
    if (end <= m_echoed)
        return;
    for (const QString& line :
        m_output.mid(m_echoed, end - m_echoed).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        std::fprintf(stderr, "  [program] %s\n", line.toUtf8().constData());
    m_echoed = end;
}

QString ProgramUnderTest::output()
{
    // A zero timeout takes in what the pipe already holds without blocking.
    if (m_process.state() == QProcess::Running)
        m_process.waitForReadyRead(0);
    readOutput();
    return m_output;
}

bool ProgramUnderTest::waitForOutput(const QString& text, int timeoutMs)
{
    return waitUntil([&] { return m_output.contains(text); }, timeoutMs);
}

QString ProgramUnderTest::log() const
{
    return QString::fromUtf8(m_folder.read(QStringLiteral("log.txt")));
}

// Each pass reads the output, tests the condition and only then looks at the process and the
// deadline. So the condition is tested at least once, even with a timeout of 0, and the last words
// of a program that has just ended still count.
bool ProgramUnderTest::waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        readOutput();
        if (condition())
            return true;
        if (m_process.state() != QProcess::Running || deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Sleeps until output comes or 40 ms pass, which keeps the loop from spinning.
        m_process.waitForReadyRead(40);
    }
}

QDateTime ProgramUnderTest::now() const
{
    return QDateTime::currentDateTime().addMSecs(m_offsetMs);
}

// The offset is measured afresh from the system clock, so setting the same time twice does not add
// up.
void ProgramUnderTest::setClock(const QDateTime& t)
{
    writeOffset(QDateTime::currentDateTime().msecsTo(t));
}

bool ProgramUnderTest::suspend(qint64 gapSeconds)
{
    if (m_process.state() != QProcess::Running)
        return false;
    const auto process = pid_t(pid());
    // The leading :: is needed because the member kill() hides the system call.
    if (::kill(process, SIGSTOP) != 0)
        return false;
    QDeadlineTimer deadline(kEndMs);
    while (!allThreadsStopped(process) && !deadline.hasExpired())
        QThread::msleep(2);
    // Asked again because the loop also ends at its deadline. The clock moves only with every
    // thread stopped, so none can see the jump before the freeze.
    const bool frozen = allThreadsStopped(process);
    // The gap adds to the present offset: 3600000 ms and a gap of 90 s give 3690000. SIGCONT
    // follows whether or not this worked.
    const bool moved = frozen && writeOffset(m_offsetMs + gapSeconds * 1000);
    ::kill(process, SIGCONT);
    return moved;
}

bool ProgramUnderTest::waitForEnd(int timeoutMs)
{
    // The result is dropped because the process state, read after the last output, gives the
    // answer.
    waitUntil([this] { return m_process.state() == QProcess::NotRunning; }, timeoutMs);
    readOutput();
    return m_process.state() == QProcess::NotRunning;
}

bool ProgramUnderTest::quit(int timeoutMs)
{
    // A program that has already ended gets no signal, and waitForEnd() then returns true at once.
    if (m_process.state() == QProcess::Running)
        m_process.terminate();
    return waitForEnd(timeoutMs);
}

bool ProgramUnderTest::kill()
{
    if (m_process.state() == QProcess::Running)
        m_process.kill();
    m_process.waitForFinished(kEndMs);
    readOutput();
    return m_process.state() == QProcess::NotRunning;
}

bool ProgramUnderTest::writeOffset(qint64 ms)
{
    // Replaced whole, never written in place: the program reads it at every look at the clock.
    QSaveFile file(m_clockDir.filePath(QStringLiteral("clock-offset")));
    // commit() renames the finished temporary file over the old one. m_offsetMs changes only after
    // that, so now() keeps to the offset last published.
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::number(ms) + '\n') < 0 || !file.commit())
        return false;
    m_offsetMs = ms;
    return true;
}
