#pragma once

#include "support/childprocess.h"

#include <QString>
#include <QStringList>
#include <functional>

// Starts a program and goes on at once; its folder is the working directory.
// Returns the process identifier, or 0 when it cannot be started.
qint64 RunProgram(const QString &program, const QStringList &arguments);

// What a captured run produced.
struct CapturedRun
{
    enum class Outcome { Finished, NotStarted, TimedOut, Stopped, Crashed };

    // Standard output and error merged in the order written, lines ending in
    // CR LF; when the program cannot start, the "can not run" text.
    QString text;
    Outcome outcome = Outcome::NotStarted;
    int exitCode = -1;
    // The failure worded for a user: empty when the program ran and ended by
    // itself (whatever its exit code).
    QString failure;
};

// Runs a program with an argument vector (never through a shell), waits for
// it on the calling thread, and collects its output.
// After timeoutSeconds (the default when it is not positive), or when
// stopRequested answers true, the program and every process it started are
// killed.
CapturedRun RunAndCapture(const QString &program, const QStringList &arguments,
                          int timeoutSeconds = kDefaultProgramTimeoutSeconds,
                          const std::function<bool()> &stopRequested = {});

// A program's output as CapturedRun::text holds it: lines ending in CR LF.
QString CapturedOutputText(const QByteArray &output);

// A run's failure worded for a user; empty for a run that ended by itself
// (Finished) and for one that never started (its text says why).
QString CapturedRunFailure(CapturedRun::Outcome outcome, const QString &program, int timeoutSeconds);

// The program and its arguments as one readable line (for messages).
QString CommandLineText(const QString &program, const QStringList &arguments);
