#pragma once

#include <QStringList>

inline constexpr char kMinimizedSwitch[] = "/min";
inline constexpr char kNoWindowSwitch[] = "--no-window";
// The health and metrics listener of a watch service or farm worker; its
// address is the next argument.
inline constexpr char kMetricsSwitch[] = "--metrics";

// Service: "--no-window" (alone, or with "/min"): every watch runs without a
// window until the program is told to end.
enum class StartKind { Window, Minimized, Automation, CommandLine, Service };

// The arguments without "-Embedding", "/min" and "--no-window" (compared with case).
QStringList CommandArguments(const QStringList &arguments);
// How many of those ask for a command-line run: all but "--metrics" and its
// address, which a watch service takes too.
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

// "/min" on a machine without a display runs the watches as a service
// instead of failing to open its notification-area icon.
StartKind WithoutDisplay(StartKind kind, bool displayAvailable);

// True when a window can be shown: an X11 or Wayland display is named.
bool DisplayAvailable();

// Why a start that shows a window ends where no display is named.
QString NoDisplayMessage();
