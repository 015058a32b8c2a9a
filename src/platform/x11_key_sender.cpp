/*
 * Both public calls go through open(), which looks for an X display once and remembers the
 * outcome, so a failed first try is final for this object. A display borrowed from Qt stays Qt's
 * to close, while one opened here is closed here; m_owned tells the two apart. A display without
 * the XTest extension is given up again.
 */
#include "platform/x11_key_sender.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

X11KeySender::X11KeySender() = default;

X11KeySender::~X11KeySender()
{
    if (m_owned && m_display)
        XCloseDisplay(m_display);
}

bool X11KeySender::open()
{
    if (m_tried)
        return m_display != nullptr;
    m_tried = true;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        m_display = x11->display();
    if (!m_display) {
        m_display = XOpenDisplay(nullptr);
        m_owned = m_display != nullptr;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (m_display && !XTestQueryExtension(m_display, &event, &error, &major, &minor)) {
        if (m_owned)
            XCloseDisplay(m_display);
        m_display = nullptr;
        m_owned = false;
    }
    return m_display != nullptr;
}

bool X11KeySender::supported()
{
    return open();
}

bool X11KeySender::pressEnter()
{
    if (!open())
        return false;
    const KeyCode code = XKeysymToKeycode(m_display, XK_Return);
    if (code == 0)
        return false;
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    // Xlib only queues the two events; without the flush they could sit in the buffer until some
    // later request.
    XFlush(m_display);
    return true;
}
