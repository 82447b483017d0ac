/*
 * Gives 250 ms, 500 ms and so on, reaching 30 s at the eighth call without a Reset.
 */
#include "farm/reconnectbackoff.h"

#include <algorithm>

std::chrono::milliseconds ReconnectBackoff::NextDelay()
{
    constexpr std::chrono::milliseconds kFirst{250};
    constexpr std::chrono::milliseconds kCeiling{30000};
    // The limit keeps the shift from overflowing.
    const int doublings = std::min(m_failures++, 10);
    return std::min(kFirst * (1 << doublings), kCeiling);
}
