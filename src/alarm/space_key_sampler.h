#pragma once

#include <QObject>
#include <QTimer>

#include <optional>

class KeyState;

// Reads the keyboard's space bar state often while an alarm rings and hands each press to
// SpaceKeyLatch, so that a short press made in another program is not lost between two
// ringing ticks. It runs only while told that something rings: no timer when idle.
class SpaceKeySampler final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(SpaceKeySampler)
public:
    // About 20 reads a second: a quick tap of the key lasts some 60 to 150 ms.
    static constexpr int kIntervalMs = 50;

    explicit SpaceKeySampler(KeyState* keys, QObject* parent = nullptr);

    // Starts sampling while ringing, stops it otherwise. Never samples keys that cannot be read
    // (none given, or a desktop that keeps the keyboard to itself).
    void follow(bool ringing);
    bool isSampling() const { return m_timer.isActive(); }

    // One read of the key (what the timer does): a key down is latched as a press.
    void sample();

private:
    KeyState* m_keys;
    std::optional<bool> m_supported; // asked when first ringing
    QTimer m_timer;
};
