/*
 * The first query makes open() settle on a display and look up the space bar's key code; both are
 * kept, and so is a failure. A named display is opened whatever the Qt platform; otherwise Qt's
 * own is borrowed under xcb, with a new connection as fallback.
 */
#include "platform/x11_key_state.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

X11KeyState::X11KeyState() = default;

X11KeyState::X11KeyState(const QByteArray& displayName)
    : m_displayName(displayName)
    , m_named(true)
{
}

X11KeyState::~X11KeyState()
{
    if (m_owned && m_display)
        XCloseDisplay(m_display);
}

bool X11KeyState::open()
{
    if (m_tried)
        return m_display != nullptr;
    m_tried = true;
    if (m_named) {
        m_display = XOpenDisplay(m_displayName.isEmpty() ? nullptr : m_displayName.constData());
        m_owned = m_display != nullptr;
    } else if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
            m_display = x11->display();
        if (!m_display) {
            m_display = XOpenDisplay(nullptr);
            m_owned = m_display != nullptr;
        }
    }
    if (m_display) {
        m_spaceCode = static_cast<unsigned char>(XKeysymToKeycode(m_display, XK_space));
        // Code 0 means that no key gives a space: the display is dropped, and supported() answers
        // false.
        if (m_spaceCode == 0) {
            if (m_owned)
                XCloseDisplay(m_display);
            m_display = nullptr;
            m_owned = false;
        }
    }
    return m_display != nullptr;
}

bool X11KeyState::supported()
{
    return open();
}

bool X11KeyState::spaceDown()
{
    if (!open())
        return false;
    char keys[32] = {};
    XQueryKeymap(m_display, keys);
    // The map holds one bit per key code, lowest bit first: code 65 is bit 1 of byte 8.
    return (static_cast<unsigned char>(keys[m_spaceCode / 8]) >> (m_spaceCode % 8)) & 1;
}
