#pragma once

#include "service/metricslistener.h"

#include <QString>
#include <optional>

class ApplicationCore;

// Starts the /health and /metrics listener of a farm worker or a watch
// service when the command line asked for one (--metrics), with the
// program's figures and offices and the "Service Token" of set.ini. False,
// with the error line written to the log, when it cannot listen.
bool StartMetricsListener(ApplicationCore &core, const std::optional<QString> &address,
                          std::optional<MetricsListener> &listener);
