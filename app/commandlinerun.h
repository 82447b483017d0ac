#pragma once

#include <QStringList>

class ApplicationCore;

// A command-line run: reads the arguments, sets the option state as the
// window's controls would be set, puts one entry into the manual list and
// runs the batch. Errors become error lines; the caller turns their number
// into the exit code.
void RunCommandLine(ApplicationCore &core, const QStringList &arguments);
