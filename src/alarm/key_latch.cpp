/*
 * Keeps one program-wide flag that key events or direct press calls set and consume reads and
 * clears, so one press is reported once, however many filter objects exist.
 */
#include "alarm/key_latch.h"

#include "platform/key_state.h"

#include <QEvent>
#include <QKeyEvent>

namespace {
bool g_pressed = false;
}

void SpaceKeyLatch::press()
{
    g_pressed = true;
}

bool SpaceKeyLatch::consume(KeyState* keys)
{
    const bool held = keys && keys->spaceDown();
    const bool latched = g_pressed;
    g_pressed = false;
    return held || latched;
}

bool SpaceKeyLatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeat is left out so that one long hold does not latch again after consume.
        if (key->key() == Qt::Key_Space && !key->isAutoRepeat())
            press();
    }
    return QObject::eventFilter(watched, event);
}
