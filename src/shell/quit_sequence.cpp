#include "shell/quit_sequence.h"

#include "core/app_state.h"
#include "core/trap.h"
#include "shell/main_window_actions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> kQuitSignals { SIGTERM, SIGHUP, SIGINT };

// The self-pipe: the handler writes one byte into [0], the event loop reads [1].
int g_signalFds[2] = { -1, -1 };
std::array<struct sigaction, kQuitSignals.size()> g_previous {};
QuitSequence* g_signalOwner = nullptr;

extern "C" void quitSignalHandler(int)
{
    const int saved = errno;
    const char byte = 1;
    const int fd = g_signalFds[0];
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

// Ends the main event loop as soon as one runs. A quit asked for during the start (a signal
// taken while a start step lets pending events run) comes before the loop: the request waits for
// it, whatever start steps still let events run meanwhile, so an early quit never leaves a
// hidden process behind.
void exitWhenALoopRuns(int code)
{
    if (QThread::currentThread()->loopLevel() > 0) {
        QCoreApplication::exit(code);
        return;
    }
    QTimer::singleShot(0, QCoreApplication::instance(), [code] { exitWhenALoopRuns(code); });
}

void leaveEventLoop(int code)
{
    QCoreApplication::exit(code);
    exitWhenALoopRuns(code);
}

} // namespace

QuitSequence::QuitSequence(QWidget* mainWindow, MainWindowActions& actions, QObject* parent)
    : QObject(parent)
    , m_window(mainWindow)
    , m_actions(actions)
    , m_end(&leaveEventLoop)
{
    if (m_window)
        m_window->installEventFilter(this);
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(
            app, &QGuiApplication::commitDataRequest, this, &QuitSequence::commitData, Qt::DirectConnection);
        connect(app, &QCoreApplication::aboutToQuit, this, &QuitSequence::aboutToQuit);
    }
}

QuitSequence::~QuitSequence()
{
    removeSignalHandlers();
}

void QuitSequence::runQuitSteps()
{
    // Each step under its own trap: whatever fails, the settings are still saved.
    const QString name = QStringLiteral("QuitDefinitively");
    trapped(name, [&](int& line) {
        line = 1;
        if (m_window)
            m_window->hide();
    });
    trapped(name, [&](int& line) {
        line = 2;
        if (AppState::instance().AlarmState == 1)
            m_actions.StopperAlarme();
    });
    trapped(name, [&](int& line) {
        line = 3;
        m_actions.removeTrayIcon();
    });
    trapped(name, [&](int& line) {
        line = 4;
        AppState::instance().settings.FirstTimer += 1;
    });
    trapped(name, [&](int& line) {
        line = 5;
        m_actions.commitPreferences();
        m_actions.SaveChanges();
    });
}

void QuitSequence::QuitDefinitively()
{
    if (m_underWay)
        return;
    m_underWay = true;
    runQuitSteps();
    UnloadAllAndEnd();
}

void QuitSequence::UnloadAllAndEnd()
{
    if (m_ended)
        return;
    m_ended = true;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QPointer<QWidget> w : windows) {
        if (w && w->isWindow())
            w->close();
    }
    if (m_end)
        m_end(0);
}

void QuitSequence::Form_QueryUnload()
{
    trapped(QStringLiteral("FORM_QueryUnload"), [&](int& line) {
        line = 1;
        QuitDefinitively();
    });
}

void QuitSequence::Close_Click()
{
    trapped(QStringLiteral("Close_click"), [&](int& line) {
        if (m_underWay)
            return;
        line = 1;
        m_actions.SaveChanges();
        line = 2;
        QuitDefinitively();
    });
}

bool QuitSequence::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Close) {
        // Never cancelled, whatever asked for it.
        Form_QueryUnload();
        event->accept();
    }
    return false;
}

void QuitSequence::aboutToQuit()
{
    // The loop ends for a reason of its own (the session, a platform quit): save on the way.
    if (m_underWay)
        return;
    m_underWay = true;
    m_ended = true;
    runQuitSteps();
}

void QuitSequence::commitData(QSessionManager& manager)
{
    // The session may still be cancelled: save, but go on running.
    Q_UNUSED(manager);
    if (!m_underWay)
        m_actions.SaveChanges();
}

bool QuitSequence::installSignalHandlers(QString* error)
{
    if (g_signalOwner && g_signalOwner != this) {
        if (error)
            *error = QStringLiteral("another quit sequence holds the quit signals");
        return false;
    }
    if (g_signalOwner == this)
        return true;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalFds) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    g_signalOwner = this;
    m_signalNotifier = new QSocketNotifier(g_signalFds[1], QSocketNotifier::Read, this);
    connect(m_signalNotifier, &QSocketNotifier::activated, this, &QuitSequence::signalArrived);

    struct sigaction action { };
    action.sa_handler = quitSignalHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kQuitSignals.size(); ++i)
        ::sigaction(kQuitSignals[i], &action, &g_previous[i]);
    return true;
}

void QuitSequence::removeSignalHandlers()
{
    if (g_signalOwner != this)
        return;
    for (std::size_t i = 0; i < kQuitSignals.size(); ++i)
        ::sigaction(kQuitSignals[i], &g_previous[i], nullptr);
    delete m_signalNotifier;
    m_signalNotifier = nullptr;
    const int writeEnd = g_signalFds[0];
    const int readEnd = g_signalFds[1];
    g_signalFds[0] = g_signalFds[1] = -1;
    ::close(writeEnd);
    ::close(readEnd);
    g_signalOwner = nullptr;
}

void QuitSequence::signalArrived()
{
    char bytes[16];
    while (::read(g_signalFds[1], bytes, sizeof bytes) > 0) { }
    QuitDefinitively();
}
