#pragma once

#include <QStringList>

enum class StartKind { Window, Minimized, Automation, CommandLine };

// Arguments other than "-Embedding" and "/min" (both compared with case).
int CommandArgumentCount(const QStringList &arguments);

// Decided from the arguments alone, before any window or display is touched.
StartKind DecideStartKind(const QStringList &arguments);

// Window and minimised starts need a display; the others never do.
bool NeedsDisplay(StartKind kind);

enum class WindowAtStart { Shown, Hidden, Minimized };

// How a start with a display shows the main window: a window start shows it
// unless "Minimized as a TrayIcon when run" is on (files opened from a file
// manager show it anyway); "/min" shows only the notification-area icon.
// Where the desktop has no notification area, a window that would stay
// hidden is shown minimised instead, so it can always be reached.
WindowAtStart DecideWindowAtStart(StartKind kind, bool minimizedTrayIcon, bool filesOpened, bool trayAvailable);
