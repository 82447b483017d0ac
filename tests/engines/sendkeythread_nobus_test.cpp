#include "engines/sendkeythread.h"
#include "support/windowsearch.h"

#include <gtest/gtest.h>

namespace {

// A machine without a desktop: no session bus, hence no accessibility bus.
class WithoutAccessibilityBus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/qarvo-test-bus");
        qunsetenv("DISPLAY");
    }
};

TEST_F(WithoutAccessibilityBus, TheSearchFindsNothing)
{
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

} // namespace
