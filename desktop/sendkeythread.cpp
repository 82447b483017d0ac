#include "desktop/sendkeythread.h"

#include <QCoreApplication>
#include <vector>

namespace {

constexpr std::chrono::milliseconds kPollInterval(50);

} // namespace

TThreadSendKey::~TThreadSendKey()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    Stop();
    if (m_thread.joinable())
        m_thread.join();
}

void TThreadSendKey::Start(const DialogWatch &watch)
{
    // No window can come: no search, no thread woken.
    if (!watch.windowsShown) {
        m_active = false;
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        if (m_watching)
            return;
        m_watch = watch;
        m_watching = true;
        m_ended = false;
        m_active = true;
        m_terminated = false;
    }
    if (m_thread.joinable())
        m_wake.notify_all();
    else
        m_thread = std::thread([this] { Serve(); });
}

void TThreadSendKey::Serve()
{
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || (m_watching && !m_ended); });
            if (m_quit)
                return;
        }
        Execute();
    }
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

bool TThreadSendKey::WaitUntilIdle(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock lock(m_mutex);
    return m_wake.wait_until(lock, deadline, [this] { return !m_watching || m_quit; });
}

bool TThreadSendKey::LeaveLoop(const WindowHandle &window, std::chrono::steady_clock::time_point start) const
{
    return !window.IsNull() || std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(m_watch.timeoutMs)
        || !m_active || m_terminated || QCoreApplication::closingDown();
}

void TThreadSendKey::Execute()
{
    const WindowCriteria criteria{m_watch.ownProcess, m_watch.ownText, m_watch.ownerProcess, m_watch.ownerText,
                                  m_watch.processIds};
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

    if (m_active && !window.IsNull())
        m_player.Run(window, m_watch.macro);
    else
        m_active = false;
    {
        std::lock_guard lock(m_mutex);
        m_ended = true;
        m_watching = false;
    }
    m_wake.notify_all();
}

namespace {

// The watchdogs that no guarded call uses now, one per call that ran at once.
class IdleWatchdogs : public std::enable_shared_from_this<IdleWatchdogs>
{
public:
    std::unique_ptr<DialogWatchdog> Lend();
    void TakeBack(std::unique_ptr<TThreadSendKey> watchdog)
    {
        std::lock_guard lock(m_mutex);
        m_idle.push_back(std::move(watchdog));
    }

private:
    std::mutex m_mutex;
    std::vector<std::unique_ptr<TThreadSendKey>> m_idle;
};

// A kept watchdog lent to one guarded call, given back when it is done with.
class LentWatchdog : public DialogWatchdog
{
public:
    LentWatchdog(std::shared_ptr<IdleWatchdogs> owner, std::unique_ptr<TThreadSendKey> watchdog)
        : m_owner(std::move(owner))
        , m_watchdog(std::move(watchdog))
    {
    }
    ~LentWatchdog() override
    {
        // The guarded call never waits for a search stuck in a slow
        // accessibility call: the watchdog ends it on its own thread and is
        // lent again once it is idle.
        m_watchdog->Stop();
        m_owner->TakeBack(std::move(m_watchdog));
    }
    void Start(const DialogWatch &watch) override { m_watchdog->Start(watch); }
    void Stop() override { m_watchdog->Stop(); }

private:
    std::shared_ptr<IdleWatchdogs> m_owner;
    std::unique_ptr<TThreadSendKey> m_watchdog;
};

std::unique_ptr<DialogWatchdog> IdleWatchdogs::Lend()
{
    std::unique_ptr<TThreadSendKey> watchdog;
    {
        // A stopped watchdog is idle at its next poll; one stuck in a slow
        // accessibility call is left to finish, and a new one is made.
        const auto deadline = std::chrono::steady_clock::now() + 2 * kPollInterval;
        std::lock_guard lock(m_mutex);
        for (auto kept = m_idle.begin(); kept != m_idle.end(); ++kept) {
            if ((*kept)->WaitUntilIdle(deadline)) {
                watchdog = std::move(*kept);
                m_idle.erase(kept);
                break;
            }
        }
    }
    if (!watchdog)
        watchdog = std::make_unique<TThreadSendKey>();
    return std::make_unique<LentWatchdog>(shared_from_this(), std::move(watchdog));
}

} // namespace

DialogWatchdogFactory SendKeyThreadWatchdogs()
{
    return [idle = std::make_shared<IdleWatchdogs>()] { return idle->Lend(); };
}
