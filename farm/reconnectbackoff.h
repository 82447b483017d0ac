#pragma once

#include <chrono>

// The wait before the next attempt to reach a server that went away: short
// at first, doubled after each failure up to a ceiling, so a restarted
// server is found again soon and a long outage costs little.
class ReconnectBackoff
{
public:
    std::chrono::milliseconds NextDelay();
    void Reset() { m_failures = 0; }
    bool Failing() const { return m_failures > 0; }

private:
    int m_failures = 0;
};
