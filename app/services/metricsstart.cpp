/*
 * Opens the health and metrics listener on request; without an address it succeeds and leaves the
 * optional untouched.
 */
#include "app/services/metricsstart.h"

#include "app/start/applicationcore.h"
#include "support/translation/translation.h"

bool StartMetricsListener(ApplicationCore &core, const std::optional<QString> &address,
                          std::optional<MetricsListener> &listener)
{
    if (!address)
        return true;
    // Built inside the caller's optional, so the caller's scope decides how long it answers.
    listener.emplace(core.Metrics(), core.Offices());
    if (const QString error = listener->Start(*address, core.AppSettings().ServiceToken()); !error.isEmpty()) {
        core.Log().AddErrorLine(error);
        return false;
    }
    core.Log().AddTimedLine(Tr("Answering /health and /metrics on %1").arg(listener->AddressText()));
    return true;
}
