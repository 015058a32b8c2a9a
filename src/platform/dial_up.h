#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The dial-up and mobile connections of the system (NetworkManager on this platform). Nothing
// here waits: every answer comes later, on the event loop of the caller's thread.
class DialUpService {
public:
    virtual ~DialUpService() = default;
    // Brings a connection up without asking the user. profile: the connection's name, or
    // "default" / "" for the first dial-up or mobile one. `done` answers once, true when the
    // connection is up; a later dial drops the answer of an earlier one.
    virtual void dial(const QString& profile, std::function<void(bool ok)> done) = 0;
    // The names of the dial-up and mobile connections, in the system's order. `done` gets an
    // empty list when there are none or the system does not answer; nothing is answered once the
    // service is gone.
    virtual void listDialUpConnections(std::function<void(const QStringList& names)> done) = 0;
};
