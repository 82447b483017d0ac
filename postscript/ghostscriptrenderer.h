#pragma once

#include "postscriptrenderer.h"
#include "processrunner.h"

#include <functional>

// The Ghostscript runner behind the renderer interface of the conversion core.
class GhostscriptRenderer : public PostScriptRenderer
{
public:
    // stopRequested answers true when the application shuts down: a running
    // Ghostscript is then stopped.
    explicit GhostscriptRenderer(int timeoutSeconds = kDefaultProgramTimeoutSeconds,
                                 std::function<bool()> stopRequested = {})
        : m_timeoutSeconds(timeoutSeconds)
        , m_stopRequested(std::move(stopRequested))
    {
    }
    QString LocateGhostscript() override;
    QString RunGhostscript(const QString &program, const QString &input, const QString &output,
                           const QString &options, GhostscriptInput inputKind) override;

private:
    int m_timeoutSeconds;
    std::function<bool()> m_stopRequested;
};
