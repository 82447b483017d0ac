#pragma once

#include <QString>
#include <optional>

class ApplicationCore;
class InterruptWatcher;

// A run with /worker:: converts the farm's jobs through this program's queue,
// with its settings, until Ctrl+C or SIGTERM (the job in hand is finished
// first). Returns the exit code: 0 after a stop, the number of error lines
// when the run could not start. With metricsAddress it answers /health and
// /metrics there.
int RunFarmWorker(ApplicationCore &core, const QString &address, InterruptWatcher &interrupts,
                  const std::optional<QString> &metricsAddress);
