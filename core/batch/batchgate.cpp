#include "core/batch/batchgate.h"

void BatchGate::Stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_changed.notify_all();
}

void BatchGate::Hold()
{
    const std::lock_guard lock(m_mutex);
    m_held = true;
}

void BatchGate::Resume()
{
    {
        const std::lock_guard lock(m_mutex);
        m_held = false;
    }
    m_changed.notify_all();
}

bool BatchGate::IsStopped() const
{
    const std::lock_guard lock(m_mutex);
    return m_stopped;
}

bool BatchGate::WaitToStart(const std::function<void()> &beforeWaiting)
{
    std::unique_lock lock(m_mutex);
    if (m_held && !m_stopped) {
        lock.unlock();
        beforeWaiting();
        lock.lock();
        // The user's answer ends the hold, however long it takes; the
        // program's end stops the batch, which ends it too.
        m_changed.wait(lock, [this] { return !m_held || m_stopped; });
    }
    return !m_stopped;
}
