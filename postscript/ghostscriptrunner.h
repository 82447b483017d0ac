#pragma once

#include "postscriptrenderer.h"
#include "processrunner.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The console program: a copy in the program folder ("gs/bin/gs") wins over
// "gs" on the PATH; empty when neither exists.
QString LocateGhostscript();

// Converts input into output with the device arguments, page pattern and
// watermark of the options block. Returns an error text, empty on success.
// A run is stopped after timeoutSeconds, or when stopRequested answers true.
QString RunGhostscript(const QString &program, const QString &input, const QString &output, const QString &options,
                       GhostscriptInput inputKind = GhostscriptInput::SourceFile,
                       int timeoutSeconds = kDefaultProgramTimeoutSeconds,
                       const std::function<bool()> &stopRequested = {});

// The "-sOutputFile=" path: "%" doubled so Ghostscript writes it literally,
// then the extension replaced by the page pattern (whose "%" stays single).
QString GhostscriptOutputPath(const QString &output, const QString &pagePattern);

// The file Ghostscript writes first for such a path: the page placeholder
// filled with 1 and every "%%" made a single "%".
QString FirstOutputFile(const QString &ghostscriptOutputPath);

// The error text of Ghostscript's captured output: the rest of the first
// line holding an indented "****", or beginning with "Error:"; else empty.
QString GhostscriptErrorText(const QString &capturedOutput);

// An "@" argument file that Ghostscript reads back as exactly these words.
QByteArray GhostscriptArgumentFile(const QStringList &words);
