#pragma once

#include "core/batch/conversionrequest.h"

#include <functional>

class ApplicationCore;
class InterruptWatcher;
struct CommandLineRequest;

// A command-line run with /queue:: the files of the batch are found and
// named here as a local run would, submitted to the farm one job each, and
// (unless /nowait) their results written to the log as they come back.
// Failures are error lines; an unreachable server is one. whenDone runs from
// the event loop at the end; Ctrl+C ends the submission with its line.
void SubmitToFarm(ApplicationCore &core, const CommandLineRequest &request, const ConversionBatch &batch,
                  InterruptWatcher &interrupts, std::function<void()> whenDone);
