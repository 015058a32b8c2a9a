#include "alarm/tick_demand.h"

TickDemand::TickDemand(TickListener& listener)
    : m_listener(listener)
{
}

void TickDemand::hold(const QString& who, bool on)
{
    const bool before = m_holders.contains(who);
    if (on == before)
        return;
    if (on)
        m_holders.insert(who);
    else
        m_holders.remove(who);
    m_listener.secondTicksChanged();
}

bool TickDemand::held() const
{
    return !m_holders.isEmpty();
}
