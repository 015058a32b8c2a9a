#pragma once

#include <QSet>
#include <QString>

// Told whenever the state the one-second ticks look at changes: the ticks look again at whether
// they are needed. The running program's clock implements it.
class TickListener {
public:
    virtual ~TickListener() = default;
    // The state the one-second ticks look at changed (an alarm started or ended, a standby
    // countdown began, a holder came or went).
    virtual void secondTicksChanged() = 0;
};

// Who needs the one-second ticks. Between minutes the program sleeps; the ringing tick and the
// scheduler's per-second look run only while something needs them. Whatever starts needing
// them says so at once, so its first second is not lost:
//   demand.hold(QStringLiteral("countdown"), true);   // while the countdown runs
//   demand.hold(QStringLiteral("countdown"), false);  // when it ends
class TickDemand {
public:
    // listener: told of every change of the holders; it must outlive the demand.
    explicit TickDemand(TickListener& listener);
    TickDemand(const TickDemand&) = delete;
    TickDemand& operator=(const TickDemand&) = delete;

    // Holds (true) or lets go (false) the seconds for who; a change is told to the listener.
    void hold(const QString& who, bool on);
    // Some holder asks for the seconds.
    bool held() const;

private:
    TickListener& m_listener;
    QSet<QString> m_holders;
};
