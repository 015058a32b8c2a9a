#pragma once

#include <QObject>

class KeyState;

// Remembers a press of the space bar in any window of the program until the ringing tick asks,
// so a short press between two ticks still snoozes ("down now, or pressed since the last
// query"). The shell installs SpaceKeyLatch on the application; while an alarm rings,
// SpaceKeySampler adds presses made in other programs.
class SpaceKeyLatch final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Records a press (also for code that sees key events itself).
    static void press();
    // Whether space was pressed since the last call, or is held now on `keys`; clears the latch.
    static bool consume(KeyState* keys = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
