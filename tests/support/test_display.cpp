/*
 * Runs a private Xvfb, opens an Xkb connection to it and, where trayer is installed, adds a tray
 * host. start() has to come first: it fills in the display name and the connection that running()
 * and bells() work on. One 15-second deadline covers both the wait for the display number and the
 * wait for the tray. The destructor takes down whatever start() got up, also after a failed start.
 */
#include "support/test_display.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace {

constexpr int kStartMs = 15000;
constexpr int kEndMs = 5000;

void end(QProcess& p)
{
    // A process that never started is in this state too, so the destructor can call this for both.
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(kEndMs)) {
        p.kill();
        p.waitForFinished(kEndMs);
    }
}

} // namespace

struct TestDisplay::Impl {
    QProcess server;
    QProcess tray;
    QString name;
    Display* display = nullptr;
    // The server assigns this event type at run time; XkbOpenDisplay fills it in and bells()
    // compares against it.
    int xkbEvent = 0;
    int bells = 0;
};

TestDisplay::TestDisplay()
    : d(std::make_unique<Impl>())
{
}

TestDisplay::~TestDisplay()
{
    // The connection goes before the server: XCloseDisplay still talks to it, and Xlib's default
    // answer to a lost connection is to exit the whole process.
    if (d->display)
        XCloseDisplay(d->display);
    end(d->tray);
    end(d->server);
}

bool TestDisplay::running() const
{
    // Both are checked because the connection pointer stays set when Xvfb dies.
    return d->display && d->server.state() == QProcess::Running;
}

QString TestDisplay::name() const
{
    return d->name;
}

// why must not be null: each failure writes to it unchecked.
bool TestDisplay::start(QString* why)
{
    if (running())
        return true;
    // Xvfb takes the first free display number itself and writes it to fd 1.
    d->server.setProcessChannelMode(QProcess::SeparateChannels);
    d->server.start(QStringLiteral("Xvfb"),
        { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
            QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp") });
    if (!d->server.waitForStarted(kStartMs)) {
        *why = QStringLiteral("Xvfb did not start: ") + d->server.errorString();
        return false;
    }
    QDeadlineTimer deadline(kStartMs);
    // Waiting in slices of 100 ms lets an Xvfb that exits early end the loop before the deadline.
    while (!d->server.canReadLine() && d->server.state() == QProcess::Running && !deadline.hasExpired())
        d->server.waitForReadyRead(100);
    const QByteArray number = d->server.readLine().trimmed();
    if (number.isEmpty()) {
        *why = QStringLiteral("Xvfb gave no display number: ")
            + QString::fromLocal8Bit(d->server.readAllStandardError());
        return false;
    }
    d->name = QStringLiteral(":") + QString::fromLatin1(number);

    // major and minor go in as the version compiled against.
    int op = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    d->display = XkbOpenDisplay(d->name.toLocal8Bit().constData(), &d->xkbEvent, &error, &major, &minor, &op);
    if (!d->display) {
        *why = QStringLiteral("no connection to the test's own display ") + d->name;
        return false;
    }
    XkbSelectEvents(d->display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    // The sync makes the server handle the selection before start() returns, so a bell rung right
    // afterwards is counted.
    XSync(d->display, False);

    // The tray host, as on a desktop: the program puts its icon there.
    if (QStandardPaths::findExecutable(QStringLiteral("trayer")).isEmpty())
        return true;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), d->name);
    d->tray.setProcessEnvironment(env);
    d->tray.setProcessChannelMode(QProcess::MergedChannels);
    d->tray.start(QStringLiteral("trayer"),
        { QStringLiteral("--SetDockType"), QStringLiteral("true"), QStringLiteral("--expand"),
            QStringLiteral("true") });
    const Atom selection = XInternAtom(d->display, "_NET_SYSTEM_TRAY_S0", False);
    // A tray host announces itself by owning this selection for screen 0, so an owner means that
    // icons can dock.
    while (XGetSelectionOwner(d->display, selection) == 0L) {
        if (d->tray.state() == QProcess::NotRunning || deadline.hasExpired()) {
            *why = QStringLiteral("the tray host did not come up on ") + d->name + QStringLiteral(": ")
                + QString::fromLocal8Bit(d->tray.readAll());
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

int TestDisplay::bells()
{
    // XPending keeps this from blocking, as XNextEvent would on an empty queue. The count adds up
    // over calls: two bells, then one more, give 2 and then 3.
    while (d->display && XPending(d->display)) {
        XEvent e;
        XNextEvent(d->display, &e);
        if (e.type == d->xkbEvent && reinterpret_cast<XkbAnyEvent*>(&e)->xkb_type == XkbBellNotify)
            ++d->bells;
    }
    return d->bells;
}
