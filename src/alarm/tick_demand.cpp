/*
 * Keeps a set of named holders; a real change to it calls the one listener, if set.
 */
#include "alarm/tick_demand.h"

#include <QSet>

namespace {
QSet<QString>& holders()
{
    static QSet<QString> h;
    return h;
}
std::function<void()>& listener()
{
    static std::function<void()> l;
    return l;
}
}

void TickDemand::hold(const QString& who, bool on)
{
    // Repeating a name's current state returns early, so a second hold does not need a second
    // release.
    const bool before = holders().contains(who);
    if (on == before)
        return;
    if (on)
        holders().insert(who);
    else
        holders().remove(who);
    changed();
}

bool TickDemand::held()
{
    return !holders().isEmpty();
}

void TickDemand::changed()
{
    if (listener())
        listener()();
}

void TickDemand::setListener(std::function<void()> l)
{
    listener() = std::move(l);
}
