#pragma once

#include "core/postscriptrenderer.h"
#include "support/processrunner.h"

// The Ghostscript runner behind the renderer interface of the conversion core.
class GhostscriptRenderer : public PostScriptRenderer
{
public:
    explicit GhostscriptRenderer(int timeoutSeconds = kDefaultProgramTimeoutSeconds)
        : m_timeoutSeconds(timeoutSeconds)
    {
    }
    QString LocateGhostscript() override;
    QString RunGhostscript(const QString &program, const QString &input, const QString &output,
                           const GhostscriptOutput &settings, GhostscriptInput inputKind,
                           const std::function<bool()> &stopRequested) override;

private:
    int m_timeoutSeconds;
};
