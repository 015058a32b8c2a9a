#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class Standby;

// What the standby test needs around it: the wizard's window and the main window.
class StandbyTestHost {
public:
    virtual ~StandbyTestHost() = default;
    virtual void playDefaultSound() = 0;
    // Brings the main window back after the resume (the engine's Revive).
    virtual void revive() = 0;
    virtual void showWizard() = 0;
    // A box with an OK button that never holds up the program; afterOk runs when it is closed.
    virtual void showNotice(const QString& text, std::function<void()> afterOk) = 0;
    // The test has decided: the wizard shows this step.
    virtual void stepDecided(const QString& step) = 0;
};

// Whether this computer sleeps and comes back by itself at a set time: the resume timer is armed
// three minutes ahead, the main window's countdown asks for the suspend, and a one-second watcher
// measures the gap between two of its ticks on the wall clock.
class StandbyTest final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(StandbyTest)
public:
    // standby: arms the resume timer and counts down to the suspend request.
    StandbyTest(StandbyTestHost& host, Standby& standby, QObject* parent = nullptr);

    // The "Test Standby Now" button: the default sound as a check that sound works, then the
    // notice; the test starts when the notice is closed.
    void TestStandby_Click();
    // The test itself, from arming the resume timer on.
    void begin();
    void TimerSetup_Timer();

    bool running() const { return TimerSetup.isActive(); }
    int ticksLeft() const { return SupposedToSus; }

    static const QString ImportantNotice;
    static const QString RefusedNotice;

private:
    void decide(const QString& step);

    StandbyTestHost& m_host;
    Standby& m_standby;
    QTimer TimerSetup;
    QDateTime CounterTestStandby; // UTC of the last tick seen
    int SupposedToSus = 0;
};
