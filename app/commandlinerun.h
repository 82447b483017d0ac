#pragma once

#include <QStringList>

class ApplicationCore;
class InterruptWatcher;
struct CommandLineRequest;

// A command-line run: reads the arguments, sets the option state as the
// window's controls would be set, submits one request to the conversion
// queue and waits for its batch. Errors become error lines; the caller turns
// their number into the exit code. With /queue: the files go to a farm instead.
void RunCommandLine(ApplicationCore &core, const CommandLineRequest &request, InterruptWatcher &interrupts);
