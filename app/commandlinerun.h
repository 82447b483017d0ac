#pragma once

#include <QStringList>
#include <functional>

class ApplicationCore;
class InterruptWatcher;
struct CommandLineRequest;

// A command-line run: reads the arguments into the run's own choices (the
// window's stored ones changed by the switches), submits one request to the
// conversion queue, and calls whenDone from the event loop once its batch is
// done; Ctrl+C stops the batch after its files in flight. Errors become
// error lines; the caller turns their number into the exit code. With
// /queue: the files go to a farm instead.
void RunCommandLine(ApplicationCore &core, const CommandLineRequest &request, InterruptWatcher &interrupts,
                    std::function<void()> whenDone);
