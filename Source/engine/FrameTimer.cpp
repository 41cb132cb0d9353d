#include "FrameTimer.h"

void FrameTimer::Start(unsigned int milliseconds)
{
    m_mode = kFrameCountdown;
    m_elapsed = 0;
    m_inUse = 0;
    // Rounded by adding a half and truncating, so 1000 ms (62.5 frames) is 63.
    m_start = static_cast<int>(static_cast<float>(milliseconds) / static_cast<float>(kFrameMs) + 0.5f);
}

void FrameTimer::StartCountToLimit(unsigned int frames)
{
    m_mode = kCountToLimit;
    m_limit = frames;
    m_elapsed = 0;
    m_inUse = 0;
}

void FrameTimer::StartMilliseconds(unsigned int currentTicks, int mode)
{
    m_mode = mode;
    m_start = static_cast<int>(currentTicks);
    m_elapsed = 0;
    m_inUse = 0;
}

void FrameTimer::Stop()
{
    m_start = 0;
    m_elapsed = 0;
    m_mode = kOff;
}

bool FrameTimer::HasExpired() const
{
    if (m_mode != kFrameCountdown)
    {
        return false;
    }
    // A signed difference taken in wrapping unsigned arithmetic: no overflow
    // whatever the two counts hold.
    return static_cast<int>(m_elapsed - static_cast<unsigned int>(m_start)) > 0;
}

bool FrameTimer::StopAtLimit()
{
    if (m_mode == kCountToLimit && m_elapsed >= m_limit)
    {
        m_mode = kOff;
        return true;
    }
    return false;
}

void FrameTimer::Advance(unsigned int currentTicks)
{
    if (m_mode == kMilliseconds || m_mode == kStopwatch)
    {
        m_elapsed = currentTicks - static_cast<unsigned int>(m_start);
    }
    else
    {
        ++m_elapsed;
    }
}
