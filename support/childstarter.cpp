/*
 * Passes start functions one at a time to a single detached thread and brings back their result
 * and errno. Run sets m_start under m_mutex and waits for m_done; Serve waits for m_start, calls
 * it and answers through the same condition variable.
 */
#include "support/childstarter.h"

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace {
class ChildStarter
{
public:
    ChildStarter()
    {
        std::thread([this] { Serve(); }).detach();
    }

    pid_t Run(const std::function<pid_t()> &start)
    {
        // Held until the result is read, so no second caller can replace m_start or m_done; a
        // start function that called OnChildStarterThread itself would therefore wait forever.
        const std::lock_guard oneAtATime(m_callers);
        std::unique_lock lock(m_mutex);
        m_start = &start;
        m_done = false;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_done; });
        // errno belongs to each thread, so the serving thread's value is carried over.
        errno = m_error;
        return m_result;
    }

private:
    [[noreturn]] void Serve()
    {
        // No signal handler of this process ever runs here.
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, nullptr);
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_start != nullptr; });
            m_result = (*m_start)();
            m_error = errno;
            // Cleared before the next wait, which would otherwise run the same function again.
            m_start = nullptr;
            m_done = true;
            m_changed.notify_all();
        }
    }

    std::mutex m_callers;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    const std::function<pid_t()> *m_start = nullptr;
    pid_t m_result = -1;
    int m_error = 0;
    bool m_done = false;
};
} // namespace

pid_t OnChildStarterThread(const std::function<pid_t()> &start)
{
    // Never destroyed: its thread serves until the process ends.
    static ChildStarter *const starter = new ChildStarter;
    return starter->Run(start);
}
