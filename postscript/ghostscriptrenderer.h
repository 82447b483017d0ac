#pragma once

#include "core/postscriptrenderer.h"
#include "postscript/ghostscriptserverpool.h"
#include "support/processrunner.h"

// The Ghostscript runner behind the renderer interface of the conversion core.
class GhostscriptRenderer : public PostScriptRenderer
{
public:
    // How the office's print files reach Ghostscript: through Ghostscripts
    // kept running (the fast way), or each through a run of its own, whose
    // command line names the file.
    enum class Processes { KeptRunning, OnePerRun };

    explicit GhostscriptRenderer(int timeoutSeconds = kDefaultProgramTimeoutSeconds,
                                 Processes processes = Processes::KeptRunning)
        : m_timeoutSeconds(timeoutSeconds)
        , m_processes(processes)
    {
    }
    QString LocateGhostscript() override;
    QString RunGhostscript(const QString &program, const QString &input, const QString &output,
                           const GhostscriptOutput &settings, GhostscriptInput inputKind,
                           const std::function<bool()> &stopRequested) override;

private:
    int m_timeoutSeconds;
    Processes m_processes;
    GhostscriptServerPool m_servers;
};
