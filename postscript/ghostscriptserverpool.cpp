/*
 * Lends out Ghostscript servers and takes them back after the job. Run moves a server out of the
 * idle list, or makes a new one, and owns it alone while the job runs; the mutex guards only the
 * list and is not held during a job. A server goes back only while its process still runs.
 */
#include "postscript/ghostscriptserverpool.h"

#include <algorithm>

namespace {
// More than the workers ever run at once; servers for other settings beyond
// it end, the longest idle first.
constexpr std::size_t kMaxIdleServers = 4;
} // namespace

std::optional<CapturedRun> GhostscriptServerPool::Run(const QString &program, const QStringList &deviceArguments,
                                                      const QStringList &inputs, const QString &output,
                                                      int timeoutSeconds, const std::function<bool()> &stopRequested)
{
    std::unique_ptr<GhostscriptServer> server = Take(program, deviceArguments);
    CapturedRun run = server->Run(inputs, output, timeoutSeconds, stopRequested);
    // Returning here destroys the server, so one that failed does not get back into the idle list.
    if (run.outcome == CapturedRun::Outcome::NotStarted || run.outcome == CapturedRun::Outcome::Crashed)
        return std::nullopt;
    if (server->IsRunning())
        Keep(std::move(server));
    return run;
}

std::unique_ptr<GhostscriptServer> GhostscriptServerPool::Take(const QString &program,
                                                               const QStringList &deviceArguments)
{
    {
        const std::lock_guard lock(m_mutex);
        const auto match = std::find_if(m_idle.begin(), m_idle.end(), [&](const auto &server) {
            return server->Serves(program, deviceArguments);
        });
        if (match != m_idle.end()) {
            std::unique_ptr<GhostscriptServer> server = std::move(*match);
            m_idle.erase(match);
            return server;
        }
    }
    return std::make_unique<GhostscriptServer>(program, deviceArguments);
}

void GhostscriptServerPool::Keep(std::unique_ptr<GhostscriptServer> server)
{
    // Declared before the lock, so destroyed after its release: ending the old server does not
    // hold up other threads.
    std::unique_ptr<GhostscriptServer> ended;
    const std::lock_guard lock(m_mutex);
    if (m_idle.size() >= kMaxIdleServers) {
        // Servers are added at the back, so the front one has been idle longest.
        ended = std::move(m_idle.front());
        m_idle.erase(m_idle.begin());
    }
    m_idle.push_back(std::move(server));
}
