/*
 * Calls back from a thread of its own when an armed deadline passes without a Disarm. Arm and
 * Disarm only change shared state under the mutex; Watch sleeps on the condition variable and
 * reads that state again at each wake.
 */
#include "engines/officewatchdog.h"

OfficeWatchdog::OfficeWatchdog(std::function<void()> onExpiry)
    : m_onExpiry(std::move(onExpiry))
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

void OfficeWatchdog::Watch()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (!m_armed) {
            // The latest possible time makes the next Arm's deadline count as earlier, so that Arm
            // wakes the thread.
            m_sleepsUntil = std::chrono::steady_clock::time_point::max();
            m_changed.wait(lock);
        } else if (std::chrono::steady_clock::now() >= m_deadline) {
            m_armed = false;
            m_expired = true;
            // The mutex is held during the callback, so Disarm cannot return while it runs.
            m_onExpiry();
        } else {
            m_sleepsUntil = m_deadline;
            m_changed.wait_until(lock, m_deadline);
        }
    }
}
