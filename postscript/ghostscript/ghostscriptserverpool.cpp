/*
 * Lends each job a server of its own, reused or newly started, and takes it back if it is still
 * running afterwards. The lock guards only the lists, not the job itself, so jobs can run side by
 * side. A background thread ends servers idle past the bound. Servers join m_idle at the back, so
 * the front is the longest idle, which both Keep and that thread rely on.
 */
#include "postscript/ghostscript/ghostscriptserverpool.h"

#include <algorithm>

GhostscriptServerPool::GhostscriptServerPool(std::chrono::milliseconds idleBound, std::size_t mostIdle)
    : m_idleBound(idleBound)
    , m_mostIdle(mostIdle)
    , m_reaper([this](std::stop_token stop) { EndIdleServers(stop); })
{
}

GhostscriptServerPool::~GhostscriptServerPool()
{
    m_reaper.request_stop();
    m_reaper.join();
}

std::optional<Result<CapturedRun>> GhostscriptServerPool::Run(const QString &program, const QStringList &deviceArguments,
                                                      const QStringList &inputs, const QString &output,
                                                      int timeoutSeconds, const std::function<bool()> &stopRequested,
                                                      GhostscriptServer::Output kind)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_refusing.contains(program))
            return std::nullopt;
    }
    std::unique_ptr<GhostscriptServer> server = Take(program, deviceArguments);
    Result<CapturedRun> run = server->Run(inputs, output, timeoutSeconds, stopRequested, kind);
    // A job that timed out or was stopped does not come here: its result goes back to the caller,
    // so it is not run a second time.
    if (run.value.outcome == CapturedRun::Outcome::NotStarted || run.value.outcome == CapturedRun::Outcome::Crashed) {
        // A server that finished an earlier job proves the program can serve, so its crash costs
        // this job only and the program stays in use.
        if (!server->HasServed()) {
            const std::lock_guard lock(m_mutex);
            m_refusing << program;
        }
        return std::nullopt;
    }
    if (server->IsRunning())
        Keep(std::move(server));
    return run;
}

std::unique_ptr<GhostscriptServer> GhostscriptServerPool::Take(const QString &program,
                                                               const QStringList &deviceArguments)
{
    {
        const std::lock_guard lock(m_mutex);
        const auto match = std::find_if(m_idle.begin(), m_idle.end(), [&](const IdleServer &idle) {
            return idle.server->Serves(program, deviceArguments);
        });
        if (match != m_idle.end()) {
            std::unique_ptr<GhostscriptServer> server = std::move(match->server);
            m_idle.erase(match);
            return server;
        }
    }
    // Built after the lock is released, so a starting Ghostscript does not hold up other jobs.
    return std::make_unique<GhostscriptServer>(program, deviceArguments);
}

void GhostscriptServerPool::Keep(std::unique_ptr<GhostscriptServer> server)
{
    // Declared outside the locked block, so the displaced server is destroyed only after the lock
    // is released.
    std::unique_ptr<GhostscriptServer> ended;
    {
        const std::lock_guard lock(m_mutex);
        if (m_idle.size() >= m_mostIdle) {
            ended = std::move(m_idle.front().server);
            m_idle.erase(m_idle.begin());
        }
        m_idle.push_back({std::move(server), std::chrono::steady_clock::now()});
    }
    m_kept.notify_one();
}

void GhostscriptServerPool::EndIdleServers(std::stop_token stop)
{
    std::unique_lock lock(m_mutex);
    while (!stop.stop_requested()) {
        if (m_idle.empty()) {
            m_kept.wait(lock, stop, [this] { return !m_idle.empty(); });
            continue;
        }
        // The longest idle is first: wait until its bound has passed (a server
        // kept meanwhile is idle for less, so nothing needs waking the wait).
        m_kept.wait_until(lock, stop, m_idle.front().since + m_idleBound, [] { return false; });
        if (stop.stop_requested())
            continue;
        std::vector<IdleServer> ended;
        const auto now = std::chrono::steady_clock::now();
        // With a bound of 60 s and servers idle since 0 s and 20 s, waking at 60 s ends the first;
        // the next wait lasts until 80 s.
        while (!m_idle.empty() && m_idle.front().since + m_idleBound <= now) {
            ended.push_back(std::move(m_idle.front()));
            m_idle.erase(m_idle.begin());
        }
        // Killing and reaping a server takes a moment: not while holding the lock.
        lock.unlock();
        ended.clear();
        lock.lock();
    }
}
