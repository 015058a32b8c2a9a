#pragma once

#include "platform/key_state.h"

#include <QByteArray>

struct _XDisplay;

// The space bar's state read from the X server (XQueryKeymap), so it is seen whichever window
// has the focus. Only on X11: under Wayland no program may read the keyboard of another, and
// the key is then never reported down.
class X11KeyState final : public KeyState {
public:
    // The display of the running X11 application, opened when first needed.
    X11KeyState();
    // A display of its own, by name (":1"); for tools and tests.
    explicit X11KeyState(const QByteArray& displayName);
    ~X11KeyState() override;
    X11KeyState(const X11KeyState&) = delete;
    X11KeyState& operator=(const X11KeyState&) = delete;

    bool supported() override;
    bool spaceDown() override;

private:
    bool open();

    QByteArray m_displayName;
    bool m_named = false;
    bool m_tried = false;
    bool m_owned = false;
    _XDisplay* m_display = nullptr;
    unsigned char m_spaceCode = 0;
};
