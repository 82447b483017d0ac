/*
 * Chooses the kind of start from the arguments, with "-Embedding" ahead of a command line and a
 * command line ahead of "/min".
 */
#include "startkind.h"

namespace {
const QString kEmbedding = QStringLiteral("-Embedding");
const QString kMinimized = QStringLiteral("/min");
} // namespace

int CommandArgumentCount(const QStringList &arguments)
{
    // Repeated switches are all subtracted: "/min /min a.docx" gives 3 - 0 - 2 = 1, a command-line
    // start.
    return int(arguments.size() - arguments.count(kEmbedding) - arguments.count(kMinimized));
}

StartKind DecideStartKind(const QStringList &arguments)
{
    if (arguments.contains(kEmbedding))
        return StartKind::Automation;
    if (CommandArgumentCount(arguments) > 0)
        return StartKind::CommandLine;
    if (arguments.contains(kMinimized))
        return StartKind::Minimized;
    return StartKind::Window;
}

bool NeedsDisplay(StartKind kind)
{
    return kind == StartKind::Window || kind == StartKind::Minimized;
}
