#pragma once

// An X display of one test's own: Xvfb on a free display number with a tray host, as the test
// environment's shared display has. No other test's window can take its keyboard focus, and the
// bells rung on it are its own programs'. Its processes are ended by their pids.

#include <QString>

#include <memory>

class TestDisplay {
public:
    TestDisplay();
    ~TestDisplay();
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;

    // Starts Xvfb (and trayer, when it is installed) and waits until both are there; true when
    // the display is up already.
    bool start(QString* why);
    bool running() const;
    // Its name for DISPLAY (":12"); empty before the start.
    QString name() const;
    // The bells rung on the display since the start.
    int bells();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
