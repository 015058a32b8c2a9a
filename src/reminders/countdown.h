#pragma once

#include <QString>

#include <array>

// The countdown timer of the clock face: set in minutes (up to 99), counted down once a second,
// ringing at zero. The owner runs a one-second timer while running() and calls tick(); the four
// digits are what the face shows (-1 for the blank digit).
class Countdown {
public:
    // The prompt of the input box that asks for the minutes.
    static QString prompt();
    static QString title() { return QStringLiteral("Set Countdown Timer"); }

    // SetterTimer with the answer typed: resets first, then starts when the answer is a number
    // of at least 0.1 (above 99 counts as 99) and takes the first second off at once.
    // Returns true when a countdown runs.
    bool SetterTimer(const QString& answer);
    void ResetTimer();
    // TimerTimer: one second. Returns true when this tick reached zero: ring the alarm of slot 1.
    bool tick();

    bool running() const { return m_running; }
    int CountdownSeconds() const { return m_seconds; }
    // Minute tens, minute units, second tens, second units.
    std::array<int, 4> digits() const;

private:
    bool DisplayTimerNumbers();

    int m_seconds = -1; // -1: never set since start
    bool m_running = false;
};
