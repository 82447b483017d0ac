#pragma once

#include <QStringList>
#include <functional>

class ApplicationCore;
class InterruptWatcher;
struct CommandLineRequest;

// --help, /? and --version, answered at once: no run lock, no office. False
// when the arguments ask for something else or hold an error.
bool AnswerProgramQuestion(const CommandLineRequest &request);

// A command-line run: reads the arguments into the run's own choices (the
// window's stored ones changed by the switches), submits one batch of all
// its sources to the conversion queue, and calls whenDone from the event
// loop once that batch is done; Ctrl+C stops the batch after its files in
// flight. Errors become error lines; the caller turns their number into the
// exit code. With /queue: the files go to a farm instead.
void RunCommandLine(ApplicationCore &core, const CommandLineRequest &request, InterruptWatcher &interrupts,
                    std::function<void()> whenDone);
