#pragma once

// The built program (app/solvane) started for an end-to-end test as a desktop starts it, in
// private services named explicitly whatever the caller's own environment points at: an X
// display of its own with a tray host, and a PulseAudio daemon of its own (or the sound server
// the test gives), so that no other test takes its focus, hears its sound or sets its volume;
// the session bus and system bus stand-in of scripts/test.sh. The program's wall clock can be
// set at the start and moved later, a suspend included; its windows are found and keyed with
// xdotool; what it prints is read, and echoed to the test's stderr, as it comes.

#include "support/test_display.h"
#include "support/test_sound_server.h"

#include <QDateTime>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

class TempProgramFolder;

class ProgramUnderTest {
public:
    struct Options {
        // The wall-clock time the program reads when it starts; invalid: the real time.
        QDateTime startAt;
        QStringList arguments;
        // Set over the environment prepared here (QT_QPA_PLATFORM, QT_LOGGING_RULES, ...).
        QProcessEnvironment environment;
        QStringList unset;
        // The bus the program takes for the system bus (a logind mock's); empty: the test
        // environment's stand-in, on which no service runs.
        QString systemBus;
        // The program's sound server (PULSE_SERVER): a hung or missing one a test sets up; empty:
        // a PulseAudio daemon of the program's own, which soundServer() gives.
        QString soundServer;
        // Runs in the program's process before it starts (limits, signal dispositions).
        std::function<void()> childSetup;
    };

    // The program runs in the program folder that `folder` set up in this process's environment.
    explicit ProgramUnderTest(const TempProgramFolder& folder);
    // Ends a program still running: SIGTERM, as a logout does (a killed sound client can leave
    // the sound server's shared memory locked), and SIGKILL if it does not end.
    ~ProgramUnderTest();
    ProgramUnderTest(const ProgramUnderTest&) = delete;
    ProgramUnderTest& operator=(const ProgramUnderTest&) = delete;

    // Why the program cannot be started here (empty when it can): outside scripts/test.sh.
    static QString missingServices();

    bool start(const Options& options = {});
    // Why the last start failed.
    QString error() const { return m_error; }
    qint64 pid() const;
    bool running() const { return m_process.state() == QProcess::Running; }

    // The program's display, where its windows are and its bells ring.
    TestDisplay& display() { return m_display; }
    // The program's own sound server (its sink's monitor hears it); nullptr when the test gave
    // another.
    TestSoundServer* soundServer() { return m_usesOwnServer ? &m_ownServer : nullptr; }

    // The main window (xdotool's window id) once it is shown; empty when it did not come.
    QString waitForWindow(int timeoutMs = 30000);
    // Every visible window of the program titled "Solvane": the main window and its notices.
    QStringList windows() const;
    // The titles of every visible window of the program, as the window manager reads them.
    QStringList windowTitles() const;
    // Focuses the main window (there is no window manager on the test display) and types keys,
    // in xdotool's names: "space", "alt+p".
    void press(const QStringList& keys);

    // All the program printed so far, stdout and stderr together (the scroller's lines are on
    // stderr with QT_LOGGING_RULES solvane.scroller.info=true, which the start sets).
    QString output();
    bool waitForOutput(const QString& text, int timeoutMs = 15000);
    // The program folder's log.txt.
    QString log() const;
    // Waits until `condition` holds, the event loop and the output read meanwhile; false at
    // the deadline or when the program ended first.
    bool waitUntil(const std::function<bool()>& condition, int timeoutMs);

    // The program's wall clock, and setting it while the program runs (no notice of a clock
    // change reaches it, as when the system's clock moves in a suspend).
    QDateTime now() const;
    // How far the program's clock is ahead of the system's.
    qint64 clockOffsetMs() const { return m_offsetMs; }
    void setClock(const QDateTime& t);
    // A suspend as the program meets it: the process is frozen (SIGSTOP), its wall clock moves
    // ahead by `gap` while its steady clock does not, then it runs on (SIGCONT).
    bool suspend(qint64 gapSeconds);

    // Waits for the program to end by itself (a start that hands over, or fails); true once
    // it has.
    bool waitForEnd(int timeoutMs = 20000);
    // Quits through SIGTERM and waits for the end; exitStatus() and exitCode() then tell how.
    bool quit(int timeoutMs = 20000);
    // Ends it at once (SIGKILL), as a crash would: nothing of its quit sequence runs.
    bool kill();
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    int exitCode() const { return m_process.exitCode(); }

private:
    QProcessEnvironment environment(const Options& options) const;
    bool writeOffset(qint64 ms);
    void readOutput();
    QStringList xdotool(const QStringList& args) const;

    const TempProgramFolder& m_folder;
    TestDisplay m_display;
    TestSoundServer m_ownServer;
    bool m_usesOwnServer = false;
    QTemporaryDir m_clockDir;
    QProcess m_process;
    qint64 m_offsetMs = 0;
    QString m_output;
    qsizetype m_echoed = 0;
    QString m_window;
    QString m_error;
};
