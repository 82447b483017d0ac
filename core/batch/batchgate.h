#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>

// Whether the files of a running batch may start: open, held (no new file
// starts until it is opened again) or stopped (no new file starts at all).
// Files already started are never touched by it; they finish. Shared by the
// workers of the batch and the thread that asks for the stop.
class BatchGate
{
public:
    void Stop();
    void Hold();
    void Resume();
    bool IsStopped() const;

    // True when the next file may start, false once the batch is stopped.
    // While the gate is held it waits, calling beforeWaiting first, so a
    // worker can finish what it has in flight before it stands still.
    bool WaitToStart(const std::function<void()> &beforeWaiting);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    bool m_stopped = false;
};
