#pragma once

#include <QString>
#include <optional>

class ApplicationCore;

// Runs the folder watches without a window (a server, a systemd service):
// every enabled watch of the list starts, each log line is printed as it is
// written (error lines on standard error, so the journal marks them) and
// kept in the day log, and SIGTERM or SIGINT ends the run once the files
// being converted are done and have their lines. The files not converted
// yet stay in the journal for the next start. Returns the exit code once
// the run has ended: 1 when no watch could start. With metricsAddress it
// answers /health and /metrics there (exit code 1 when it cannot listen).
int RunWatchService(ApplicationCore &core, const std::optional<QString> &metricsAddress);
