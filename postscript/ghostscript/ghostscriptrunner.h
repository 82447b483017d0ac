#pragma once

#include "core/interfaces/postscriptrenderer.h"
#include "support/processes/processrunner.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class GhostscriptServerPool;

// The console program: a copy in the program folder ("gs/bin/gs") wins over
// "gs" on the PATH; empty when neither exists.
QString LocateGhostscript();

// Converts input into output with the device arguments, page pattern and
// watermark of the settings. Returns an error text, empty on success.
// A run is stopped after timeoutSeconds, or when stopRequested answers true.
// With servers, an office print file goes through a Ghostscript kept running.
QString RunGhostscript(const QString &program, const QString &input, const QString &output,
                       const GhostscriptOutput &settings,
                       GhostscriptInput inputKind = GhostscriptInput::SourceFile,
                       int timeoutSeconds = kDefaultProgramTimeoutSeconds,
                       const std::function<bool()> &stopRequested = {}, GhostscriptServerPool *servers = nullptr);

// The error text of Ghostscript's captured output: the rest of the first
// line holding an indented "****", or beginning with "Error:"; else empty.
QString GhostscriptErrorText(const QString &capturedOutput);

// An "@" argument file that Ghostscript reads back as exactly these words.
QByteArray GhostscriptArgumentFile(const QStringList &words);
