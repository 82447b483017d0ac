#include "engines/bridge/officewatchdog.h"

#include <algorithm>

namespace {
// How often the limit is looked at while a call runs (a read of /proc): an
// office grows by a few hundred megabytes a second at most.
constexpr auto kLimitLookInterval = std::chrono::milliseconds(100);
} // namespace

OfficeWatchdog::OfficeWatchdog(std::function<void()> onExpiry, std::function<bool()> overLimit)
    : m_onExpiry(std::move(onExpiry))
    , m_overLimit(std::move(overLimit))
    , m_thread([this] { Watch(); })
{
}

OfficeWatchdog::~OfficeWatchdog()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void OfficeWatchdog::Arm(std::chrono::milliseconds bound)
{
    bool wake = false;
    {
        std::lock_guard lock(m_mutex);
        m_deadline = std::chrono::steady_clock::now() + bound;
        m_armed = true;
        m_expired = false;
        m_endedOverLimit = false;
        // A deadline after the one the watcher sleeps to is seen when it
        // wakes: a batch's calls do not wake it one by one.
        wake = m_deadline < m_sleepsUntil;
    }
    if (wake)
        m_changed.notify_all();
}

bool OfficeWatchdog::Disarm()
{
    std::lock_guard lock(m_mutex);
    m_armed = false;
    return m_expired;
}

bool OfficeWatchdog::EndedOverLimit()
{
    std::lock_guard lock(m_mutex);
    return m_endedOverLimit;
}

void OfficeWatchdog::Watch()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (!m_armed) {
            m_sleepsUntil = std::chrono::steady_clock::time_point::max();
            m_changed.wait(lock);
        } else if (std::chrono::steady_clock::now() >= m_deadline || (m_overLimit && m_overLimit())) {
            m_armed = false;
            m_expired = true;
            m_endedOverLimit = std::chrono::steady_clock::now() < m_deadline;
            m_onExpiry();
        } else {
            const auto nextLook = m_overLimit ? std::chrono::steady_clock::now() + kLimitLookInterval
                                              : std::chrono::steady_clock::time_point::max();
            m_sleepsUntil = std::min(m_deadline, nextLook);
            m_changed.wait_until(lock, m_sleepsUntil);
        }
    }
}
