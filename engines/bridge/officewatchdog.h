#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Bounds the calls into the office: a call that blocks past its bound (a hung
// or stopped office), or under which overLimit answers true (looked at every
// so often while a call runs), has the office killed, which makes the call
// return with an exception.
class OfficeWatchdog
{
public:
    explicit OfficeWatchdog(std::function<void()> onExpiry, std::function<bool()> overLimit = {});
    OfficeWatchdog(const OfficeWatchdog &) = delete;
    OfficeWatchdog &operator=(const OfficeWatchdog &) = delete;
    ~OfficeWatchdog();

    void Arm(std::chrono::milliseconds bound);
    // True when the bound passed, or the limit, since Arm.
    bool Disarm();
    // True when the last expiry came from the limit, not the bound.
    bool EndedOverLimit();

private:
    void Watch();

    std::function<void()> m_onExpiry;
    std::function<bool()> m_overLimit;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::chrono::steady_clock::time_point m_deadline;
    // The deadline the watcher sleeps to; the latest time when it sleeps unarmed.
    std::chrono::steady_clock::time_point m_sleepsUntil = std::chrono::steady_clock::time_point::max();
    bool m_armed = false;
    bool m_expired = false;
    bool m_endedOverLimit = false;
    bool m_stopping = false;
    std::thread m_thread;
};

// Arms the watchdog for one call.
class BoundedCall
{
public:
    BoundedCall(OfficeWatchdog &watchdog, std::chrono::milliseconds bound) : m_watchdog(watchdog)
    {
        m_watchdog.Arm(bound);
    }
    BoundedCall(const BoundedCall &) = delete;
    BoundedCall &operator=(const BoundedCall &) = delete;
    ~BoundedCall() { Finish(); }
    // True when the office was killed because the bound passed.
    bool Finish()
    {
        if (!m_finished) {
            m_finished = true;
            m_expired = m_watchdog.Disarm();
        }
        return m_expired;
    }

private:
    OfficeWatchdog &m_watchdog;
    bool m_finished = false;
    bool m_expired = false;
};
