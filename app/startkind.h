#pragma once

#include <QStringList>

enum class StartKind { Window, Minimized, Automation, CommandLine };

// Arguments other than "-Embedding" and "/min" (both compared with case).
int CommandArgumentCount(const QStringList &arguments);

// Decided from the arguments alone, before any window or display is touched.
StartKind DecideStartKind(const QStringList &arguments);

// Window and minimised starts need a display; the others never do.
bool NeedsDisplay(StartKind kind);
