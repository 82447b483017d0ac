/*
 * Sorts a start by its arguments into a StartKind, and from that kind derives whether a display is
 * needed and how the main window first appears. DecideStartKind rests on CommandArgumentCount,
 * which counts what CommandArguments leaves over. WithoutDisplay may then replace the kind, so it
 * belongs before decisions that depend on the final one.
 */
#include "app/start/startkind.h"

#include "app/commandline/commandline.h"
#include "app/start/openedfiles.h"
#include "support/translation/translation.h"

namespace {
const QString kEmbedding = QStringLiteral("-Embedding");
} // namespace

QStringList CommandArguments(const QStringList &arguments)
{
    QStringList left = arguments;
    left.removeAll(kEmbedding);
    left.removeAll(QLatin1String(kMinimizedSwitch));
    left.removeAll(QLatin1String(kNoWindowSwitch));
    return left;
}

int CommandArgumentCount(const QStringList &arguments)
{
    const QStringList left = CommandArguments(arguments);
    int count = 0;
    for (qsizetype at = 0; at < left.size(); ++at) {
        // This switch is matched without regard to case, unlike the three removed above. When a
        // value follows, the extra step passes over it: "--no-window --metrics ADDRESS" leaves two
        // arguments, counts 0 and stays a service.
        if (left.at(at).compare(QLatin1String(kMetricsSwitch), Qt::CaseInsensitive) != 0)
            ++count;
        else if (SwitchValueFollows(left, at))
            ++at;
    }
    return count;
}

// The order of the tests settles mixed arguments: "-Embedding" wins over a command line, a command
// line over "--no-window", and that over "/min". "--add" without a file yields no files here and
// so counts as a command-line argument.
StartKind DecideStartKind(const QStringList &arguments)
{
    // Files opened from a file manager go to the window's list.
    if (!FilesToAdd(arguments).isEmpty())
        return StartKind::Window;
    if (arguments.contains(kEmbedding))
        return StartKind::Automation;
    if (CommandArgumentCount(arguments) > 0)
        return StartKind::CommandLine;
    if (arguments.contains(QLatin1String(kNoWindowSwitch)))
        return StartKind::Service;
    if (arguments.contains(QLatin1String(kMinimizedSwitch)))
        return StartKind::Minimized;
    return StartKind::Window;
}

WindowAtStart DecideWindowAtStart(StartKind kind, bool minimizedTrayIcon, bool filesOpened, bool trayAvailable)
{
    // A "/min" start fails this test whatever the flags say, so it is never shown at full size.
    if (kind == StartKind::Window && (filesOpened || !minimizedTrayIcon))
        return WindowAtStart::Shown;
    return trayAvailable ? WindowAtStart::Hidden : WindowAtStart::Minimized;
}

bool NeedsDisplay(StartKind kind)
{
    return kind == StartKind::Window || kind == StartKind::Minimized;
}

StartKind WithoutDisplay(StartKind kind, bool displayAvailable)
{
    // Only a minimised start changes; a window start keeps its kind, so NeedsDisplay still holds
    // for it.
    return kind == StartKind::Minimized && !displayAvailable ? StartKind::Service : kind;
}

bool DisplayAvailable()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QString NoDisplayMessage()
{
    return Tr("Error, the window needs a display, and neither DISPLAY nor WAYLAND_DISPLAY is set. Convert from the "
              "command line (qarvo-converter /? lists the switches) or run the folder watches with --no-window.");
}
