/*
 * Polls the space bar on a timer while an alarm rings and passes each key-down reading to
 * SpaceKeyLatch.
 */
#include "alarm/space_key_sampler.h"

#include "alarm/key_latch.h"
#include "platform/key_state.h"

SpaceKeySampler::SpaceKeySampler(KeyState* keys, QObject* parent)
    : QObject(parent)
    , m_keys(keys)
{
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &SpaceKeySampler::sample);
}

void SpaceKeySampler::follow(bool ringing)
{
    if (ringing && !m_supported)
        m_supported = m_keys && m_keys->supported();
    if (ringing && *m_supported) {
        // Restarting an active timer would put off its next read whenever follow is called again.
        if (!m_timer.isActive())
            m_timer.start();
    } else {
        m_timer.stop();
    }
}

void SpaceKeySampler::sample()
{
    if (m_keys && m_keys->spaceDown())
        SpaceKeyLatch::press();
}
