/*
 * Forwards the interface calls to the free functions of the same names, adding the time limit and,
 * in KeptRunning mode, the server pool.
 */
#include "postscript/ghostscript/ghostscriptrenderer.h"

#include "postscript/ghostscript/ghostscriptrunner.h"

QString GhostscriptRenderer::LocateGhostscript()
{
    // Without the leading "::" this method would call itself endlessly.
    return ::LocateGhostscript();
}

QString GhostscriptRenderer::RunGhostscript(const QString &program, const QString &input, const QString &output,
                                            const GhostscriptOutput &settings, GhostscriptInput inputKind,
                                            const std::function<bool()> &stopRequested)
{
    return ::RunGhostscript(program, input, output, settings, inputKind, m_timeoutSeconds, stopRequested,
                           m_processes == Processes::KeptRunning ? &m_servers : nullptr);
}
