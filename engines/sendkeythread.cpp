/*
 * Polls on a thread of its own for a top-level window that fits the watch, then plays the watch's
 * macro on it. A found window, the timeout, Stop or the closing of the application ends the
 * search. Execute sets m_ended last, and WaitUntilEnded waits for that.
 */
#include "engines/sendkeythread.h"

#include <QCoreApplication>

namespace {

constexpr std::chrono::milliseconds kPollInterval(50);

} // namespace

TThreadSendKey::~TThreadSendKey()
{
    Stop();
    if (m_thread.joinable())
        m_thread.join();
}

void TThreadSendKey::Start(const DialogWatch &watch)
{
    // A thread that has finished stays joinable until the destructor joins it, so one object runs
    // a single watch.
    if (m_thread.joinable())
        return;
    m_watch = watch;
    m_thread = std::thread([this] { Execute(); });
}

void TThreadSendKey::Stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_active = false;
        m_terminated = true;
    }
    m_wake.notify_all();
}

bool TThreadSendKey::WaitUntilEnded(std::chrono::milliseconds bound)
{
    std::unique_lock lock(m_mutex);
    return m_wake.wait_for(lock, bound, [this] { return m_ended; });
}

bool TThreadSendKey::LeaveLoop(const WindowHandle &window, std::chrono::steady_clock::time_point start) const
{
    return !window.IsNull() || std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(m_watch.timeoutMs)
        || !m_active || m_terminated || QCoreApplication::closingDown();
}

void TThreadSendKey::Execute()
{
    const WindowCriteria criteria{m_watch.ownProcess, m_watch.ownText, m_watch.ownerProcess, m_watch.ownerText};
    const auto start = std::chrono::steady_clock::now();
    WindowHandle window;
    do {
        {
            // A Stop wakes the sleep, so the stopped call does not wait out the poll.
            std::unique_lock lock(m_mutex);
            m_wake.wait_for(lock, kPollInterval, [this] { return m_terminated.load(); });
        }
        if (!m_terminated)
            window = FindTopLevelWindow(criteria);
    } while (!LeaveLoop(window, start));

    // Stop clears m_active, so a window found just as the call is stopped gets no macro.
    if (m_active && !window.IsNull())
        m_player.Run(window, m_watch.macro);
    else
        m_active = false;
    {
        std::lock_guard lock(m_mutex);
        m_ended = true;
    }
    m_wake.notify_all();
}

DialogWatchdogFactory SendKeyThreadWatchdogs()
{
    return [] { return std::make_unique<TThreadSendKey>(); };
}
