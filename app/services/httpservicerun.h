#pragma once

#include <QString>

class ApplicationCore;
class InterruptWatcher;

// A run with --serve [ADDRESS:]PORT: the HTTP conversion service on this
// program's queue, offices, settings and day log, until Ctrl+C or SIGTERM
// (the requests in hand are answered first). Returns the exit code: 0 after
// a stop, the number of error lines when the service could not start.
int RunHttpService(ApplicationCore &core, const QString &address, InterruptWatcher &interrupts);
