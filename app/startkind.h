#pragma once

#include <QStringList>

// Service: "--no-window" (alone, or with "/min"): every watch runs without a
// window until the program is told to end.
enum class StartKind { Window, Minimized, Automation, CommandLine, Service };

// Arguments other than "-Embedding", "/min" and "--no-window" (compared with case).
int CommandArgumentCount(const QStringList &arguments);

// Decided from the arguments alone, before any window or display is touched.
StartKind DecideStartKind(const QStringList &arguments);

// Window and minimised starts need a display; the others never do.
bool NeedsDisplay(StartKind kind);

// "/min" on a machine without a display runs the watches as a service
// instead of failing to open its notification-area icon.
StartKind WithoutDisplay(StartKind kind, bool displayAvailable);

// True when a window can be shown: an X11 or Wayland display is named.
bool DisplayAvailable();
