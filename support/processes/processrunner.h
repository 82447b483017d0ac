#pragma once

#include "support/processes/childprocess.h"

#include <QString>
#include <QStringList>
#include <functional>

// Starts a program and goes on at once; its folder is the working directory.
// Returns the process identifier, or 0 when it cannot be started.
qint64 RunProgram(const QString &program, const QStringList &arguments);

// What a captured run produced. Its Result's error is the failure worded for
// a user, empty when the program ran and ended by itself (whatever its exit
// code); when it could not start, the "can not run" text. The run is kept
// with the error: what a program wrote before it was stopped tells why.
struct CapturedRun
{
    enum class Outcome { Finished, NotStarted, TimedOut, Stopped, Crashed };

    // Standard output and error merged in the order written, lines ending in CR LF.
    QString text;
    Outcome outcome = Outcome::NotStarted;
    int exitCode = -1;
};

// Runs a program with an argument vector (never through a shell), waits for
// it on the calling thread, and collects its output.
// After timeoutSeconds (the default when it is not positive), or when
// stopRequested answers true, the program and every process it started are
// killed.
Result<CapturedRun> RunAndCapture(const QString &program, const QStringList &arguments,
                          int timeoutSeconds = kDefaultProgramTimeoutSeconds,
                          const std::function<bool()> &stopRequested = {});

// A program's output as CapturedRun::text holds it: lines ending in CR LF.
QString CapturedOutputText(const QByteArray &output);

// A run with its failure worded for a user: none for a run that ended by
// itself (Finished).
Result<CapturedRun> CapturedRunResult(const CapturedRun &run, const QString &program, int timeoutSeconds);

// The program and its arguments as one readable line (for messages).
QString CommandLineText(const QString &program, const QStringList &arguments);
