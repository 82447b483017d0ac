/*
 * Checks the decisions taken at program start as plain functions: a list of arguments becomes a
 * start kind and a count of command arguments. From the kind follow whether a display is needed,
 * what the start becomes without one, and how the window first appears. Tables and direct
 * comparisons fix the expected results, and nothing is started or shown.
 */
#include "app/start/startkind.h"

#include <gtest/gtest.h>

TEST(StartKind, DecidedFromTheArguments)
{
    struct Case
    {
        QStringList arguments;
        StartKind kind;
        // Start switches such as /min are left out of the count, so {"/min", "/home/a"} gives 1,
        // while --add is counted with its files and gives 3 for two of them.
        int commandArgumentCount;
    };
    // Several rows fix which switch wins. A path turns /min or --no-window into a command line,
    // but -Embedding stays Automation and merely counts the path.
    const Case cases[] = {
        {{}, StartKind::Window, 0},
        {{"/min"}, StartKind::Minimized, 0},
        {{"/MIN"}, StartKind::CommandLine, 1}, // compared with case
        {{"-Embedding"}, StartKind::Automation, 0},
        {{"-Embedding", "/min"}, StartKind::Automation, 0},
        {{"/f:-1", "/home/a"}, StartKind::CommandLine, 2},
        {{"/min", "/home/a"}, StartKind::CommandLine, 1},
        {{"-Embedding", "/home/a"}, StartKind::Automation, 1},
        {{"--no-window"}, StartKind::Service, 0},
        {{"/min", "--no-window"}, StartKind::Service, 0},
        {{"--no-window", "/home/a"}, StartKind::CommandLine, 1},
        {{"--add", "/home/a.doc", "/home/b.rtf"}, StartKind::Window, 3},
        {{"--add"}, StartKind::CommandLine, 1},
        {{"/home/a.doc", "--add"}, StartKind::CommandLine, 2},
        // The listener's switch and its address belong to the watch service too.
        {{"--no-window", "--metrics", "127.0.0.1:9100"}, StartKind::Service, 0},
        {{"--metrics", "9100", "--no-window"}, StartKind::Service, 0},
        {{"--no-window", "--metrics"}, StartKind::Service, 0},
        {{"--no-window", "--metrics", "/home/a"}, StartKind::CommandLine, 1},
        {{"/worker:redis://h/j", "--metrics", "9100"}, StartKind::CommandLine, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(DecideStartKind(c.arguments), c.kind);
        EXPECT_EQ(CommandArgumentCount(c.arguments), c.commandArgumentCount);
    }
    EXPECT_TRUE(NeedsDisplay(StartKind::Window));
    EXPECT_TRUE(NeedsDisplay(StartKind::Minimized));
    EXPECT_FALSE(NeedsDisplay(StartKind::CommandLine));
    EXPECT_FALSE(NeedsDisplay(StartKind::Automation));
    EXPECT_FALSE(NeedsDisplay(StartKind::Service));
}

TEST(StartKind, AMinimisedStartWithoutADisplayRunsTheWatchesAsAService)
{
    // Of the combinations checked, this is the one that changes the kind; a Window start keeps its
    // kind even without a display.
    EXPECT_EQ(WithoutDisplay(StartKind::Minimized, false), StartKind::Service);
    EXPECT_EQ(WithoutDisplay(StartKind::Window, false), StartKind::Window);
    EXPECT_EQ(WithoutDisplay(StartKind::Minimized, true), StartKind::Minimized);
    EXPECT_EQ(WithoutDisplay(StartKind::CommandLine, false), StartKind::CommandLine);
    EXPECT_EQ(WithoutDisplay(StartKind::Automation, false), StartKind::Automation);
}

TEST(StartKind, WindowAtStartIsNeverLeftOutOfReach)
{
    struct Case
    {
        StartKind kind;
        bool minimizedTrayIcon;
        bool filesOpened;
        bool trayAvailable;
        WindowAtStart window;
    };
    // Hidden is expected just where a tray is available, because the tray icon is then the way
    // back to the window. Opened files override the tray setting and show it.
    const Case cases[] = {
        {StartKind::Window, false, false, true, WindowAtStart::Shown},
        {StartKind::Window, false, false, false, WindowAtStart::Shown},
        {StartKind::Window, true, false, true, WindowAtStart::Hidden},
        {StartKind::Window, true, false, false, WindowAtStart::Minimized},
        {StartKind::Window, true, true, true, WindowAtStart::Shown},
        {StartKind::Minimized, false, false, true, WindowAtStart::Hidden},
        {StartKind::Minimized, false, false, false, WindowAtStart::Minimized},
        {StartKind::Minimized, true, false, false, WindowAtStart::Minimized},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.kind) << c.minimizedTrayIcon << c.filesOpened << c.trayAvailable);
        EXPECT_EQ(DecideWindowAtStart(c.kind, c.minimizedTrayIcon, c.filesOpened, c.trayAvailable), c.window);
    }
}
