#pragma once

struct _XDisplay;

// Presses a key as if typed, for the window that has the keyboard focus (XTest). Only on X11:
// under Wayland no program may type into another's window, and nothing is sent.
class X11KeySender final {
public:
    X11KeySender();
    ~X11KeySender();
    X11KeySender(const X11KeySender&) = delete;
    X11KeySender& operator=(const X11KeySender&) = delete;

    // Whether keys can be sent: an X11 display with the XTest extension.
    bool supported();
    // Return (Enter) pressed and released; false when it could not be sent.
    bool pressEnter();

private:
    bool open();

    bool m_tried = false;
    bool m_owned = false;
    _XDisplay* m_display = nullptr;
};
