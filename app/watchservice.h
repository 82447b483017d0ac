#pragma once

class ApplicationCore;

// Runs the folder watches without a window (a server, a systemd service):
// every enabled watch of the list starts, each log line is printed on
// standard output as it is written (and kept in the day log), and SIGTERM
// or SIGINT ends the run once the file being converted is done. Files not
// yet complete stay where they are. Returns when the run has ended.
void RunWatchService(ApplicationCore &core);
