#pragma once

#include "core/interfaces/postscriptrenderer.h"
#include "postscript/ghostscript/ghostscriptserverpool.h"
#include "support/processes/processrunner.h"

#include <algorithm>

// The Ghostscript runner behind the renderer interface of the conversion core.
class GhostscriptRenderer : public PostScriptRenderer
{
public:
    // How the office's print files reach Ghostscript: through Ghostscripts
    // kept running (the fast way), or each through a run of its own, whose
    // command line names the file.
    enum class Processes { KeptRunning, OnePerRun };

    // workers: the conversions that may run Ghostscript at once, each of
    // which keeps a server for its settings.
    explicit GhostscriptRenderer(int timeoutSeconds = kDefaultProgramTimeoutSeconds,
                                 Processes processes = Processes::KeptRunning, int workers = 1)
        : m_timeoutSeconds(timeoutSeconds)
        , m_processes(processes)
        , m_servers(std::chrono::minutes(1), std::size_t(std::max(workers, 1)) + kSpareServers)
    {
    }
    QString LocateGhostscript() override;
    QString RunGhostscript(const QString &program, const QString &input, const QString &output,
                           const GhostscriptOutput &settings, GhostscriptInput inputKind,
                           const std::function<bool()> &stopRequested) override;

private:
    // Servers kept beyond one a worker, for the settings of the batches before.
    static constexpr std::size_t kSpareServers = 3;

    int m_timeoutSeconds;
    Processes m_processes;
    GhostscriptServerPool m_servers;
};
