#pragma once

#include <QStringList>

class ApplicationCore;

// A command-line run: reads the arguments, sets the option state as the
// window's controls would be set, submits one request to the conversion
// queue and waits for its batch. Errors become error lines; the caller turns
// their number into the exit code.
void RunCommandLine(ApplicationCore &core, const QStringList &arguments);
