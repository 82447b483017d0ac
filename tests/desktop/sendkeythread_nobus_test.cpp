/*
 * Runs the window search and the watchdog thread in a process that cannot reach any bus. The
 * search must come back empty, and a watchdog must end by its own timeout and be usable again. The
 * last test counts the threads of the process to see whether a factory reuses its watchdogs.
 */
#include "desktop/sendkeythread.h"
#include "desktop/windowsearch.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// A machine without a desktop: no session bus, hence no accessibility bus.
class WithoutAccessibilityBus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Nothing restores the environment, so it stays like this for the rest of the process.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/qarvo-test-bus");
        qunsetenv("DISPLAY");
    }
};

TEST_F(WithoutAccessibilityBus, TheSearchFindsNothing)
{
    // Empty criteria match any window, so a null result here means that no window was listed at
    // all.
    EXPECT_TRUE(FindTopLevelWindow({}).IsNull());
    EXPECT_TRUE(FindTopLevelWindow({"soffice.bin", "WordPerfect", {}, {}}).IsNull());
    EXPECT_TRUE(AccessibilityBus::Applications().isEmpty());
}

TEST_F(WithoutAccessibilityBus, TheWatchdogGivesUpAfterItsTimeout)
{
    TThreadSendKey watchdog;
    EXPECT_TRUE(watchdog.Active());
    watchdog.Start({{}, {}, {}, {}, "button#1", 200});
    EXPECT_TRUE(watchdog.WaitUntilEnded(std::chrono::seconds(30)));
    EXPECT_FALSE(watchdog.Active());
}

TEST_F(WithoutAccessibilityBus, AnEndedWatchdogWatchesAgain)
{
    TThreadSendKey watchdog;
    for (int watch = 0; watch < 2; ++watch) {
        watchdog.Start({{}, {}, {}, {}, "button#1", 200});
        // The timeout of the first round cleared the flag; Start has to set it again.
        EXPECT_TRUE(watchdog.Active());
        EXPECT_TRUE(watchdog.WaitUntilEnded(std::chrono::seconds(30)));
        EXPECT_FALSE(watchdog.Active());
    }
}

int ThreadCount()
{
    // Linux keeps one directory per thread of the process here.
    return int(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Two guarded calls at once take two watchdogs; later calls take those again.
TEST_F(WithoutAccessibilityBus, TheWatchdogsOfOneFactoryAreKeptForItsLaterCalls)
{
    const DialogWatchdogFactory watchdogs = SendKeyThreadWatchdogs();
    const int before = ThreadCount();
    for (int round = 0; round < 3; ++round) {
        auto first = watchdogs();
        auto second = watchdogs();
        // The long timeout keeps both watches from ending by themselves while the threads are
        // counted.
        first->Start({{}, {}, {}, {}, "button#1", 60000});
        second->Start({{}, {}, {}, {}, "button#1", 60000});
        EXPECT_EQ(ThreadCount(), before + 2);
    }
    // Both watchdogs are released by now, yet their threads remain. New ones for each round would
    // have made six.
    EXPECT_EQ(ThreadCount(), before + 2);
}

} // namespace
