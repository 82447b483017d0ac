#pragma once

class ApplicationCore;

// Runs the folder watches without a window (a server, a systemd service):
// every enabled watch of the list starts, each log line is printed as it is
// written (error lines on standard error, so the journal marks them) and
// kept in the day log, and SIGTERM or SIGINT ends the run once the file
// being converted is done. Files not yet complete stay where they are.
// Returns the exit code once the run has ended: 1 when no watch could start.
int RunWatchService(ApplicationCore &core);
