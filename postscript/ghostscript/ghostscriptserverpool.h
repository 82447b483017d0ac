#pragma once

#include "postscript/ghostscript/ghostscriptserver.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

// Ghostscript servers kept between jobs, one per job running at a time, so
// that each worker's print files go through a Ghostscript already started.
// A server left idle for the idle bound ends, so that a program that waits
// for work (watched folders, the automation service) holds no Ghostscript.
class GhostscriptServerPool
{
public:
    // mostIdle: the servers kept idle at most, more than the jobs that ever
    // run at once; servers for other settings beyond it end, the longest
    // idle first.
    explicit GhostscriptServerPool(std::chrono::milliseconds idleBound = std::chrono::minutes(1),
                                   std::size_t mostIdle = 4);
    ~GhostscriptServerPool();
    GhostscriptServerPool(const GhostscriptServerPool &) = delete;
    GhostscriptServerPool &operator=(const GhostscriptServerPool &) = delete;

    // Runs the job on an idle server for these device arguments, or on a new
    // one. Empty when no server could run it (it did not start, or it ended
    // under the job): the job is then run the ordinary way, which gives the
    // same answer a one-off run always gave. A program whose first server
    // never finished a job (no Ghostscript, or one too old to serve) is not
    // tried again.
    std::optional<Result<CapturedRun>> Run(const QString &program, const QStringList &deviceArguments,
                                   const QStringList &inputs, const QString &output, int timeoutSeconds,
                                   const std::function<bool()> &stopRequested,
                                   GhostscriptServer::Output kind = GhostscriptServer::Output::OneFile);

private:
    struct IdleServer
    {
        std::unique_ptr<GhostscriptServer> server;
        std::chrono::steady_clock::time_point since;
    };

    std::unique_ptr<GhostscriptServer> Take(const QString &program, const QStringList &deviceArguments);
    void Keep(std::unique_ptr<GhostscriptServer> server);
    void EndIdleServers(std::stop_token stop);

    const std::chrono::milliseconds m_idleBound;
    const std::size_t m_mostIdle;
    std::mutex m_mutex;
    std::condition_variable_any m_kept;
    std::vector<IdleServer> m_idle;
    QStringList m_refusing;
    // Last, so that it stops before the servers and the lock go.
    std::jthread m_reaper;
};
