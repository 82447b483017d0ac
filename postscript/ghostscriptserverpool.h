#pragma once

#include "postscript/ghostscriptserver.h"

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// Ghostscript servers kept between jobs, one per job running at a time, so
// that each worker's print files go through a Ghostscript already started.
class GhostscriptServerPool
{
public:
    // Runs the job on an idle server for these device arguments, or on a new
    // one. Empty when no server could run it (it did not start, or it ended
    // under the job): the job is then run the ordinary way, which gives the
    // same answer a one-off run always gave.
    std::optional<CapturedRun> Run(const QString &program, const QStringList &deviceArguments,
                                   const QStringList &inputs, const QString &output, int timeoutSeconds,
                                   const std::function<bool()> &stopRequested);

private:
    std::unique_ptr<GhostscriptServer> Take(const QString &program, const QStringList &deviceArguments);
    void Keep(std::unique_ptr<GhostscriptServer> server);

    std::mutex m_mutex;
    std::vector<std::unique_ptr<GhostscriptServer>> m_idle;
};
