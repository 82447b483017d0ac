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
    {
        std::lock_guard lock(m_mutex);
        m_deadline = std::chrono::steady_clock::now() + bound;
        m_armed = true;
        m_expired = false;
    }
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
            m_changed.wait(lock);
            continue;
        }
        if (m_changed.wait_until(lock, m_deadline) == std::cv_status::timeout && m_armed
            && std::chrono::steady_clock::now() >= m_deadline) {
            m_armed = false;
            m_expired = true;
            m_onExpiry();
        }
    }
}
