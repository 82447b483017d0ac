#include "engines/bridge/officewatchdog.h"

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

class OfficeWatchdogTest : public testing::Test
{
protected:
    bool ExpiresWithin(std::chrono::milliseconds wait)
    {
        QElapsedTimer timer;
        timer.start();
        while (m_expiries == 0 && timer.elapsed() < wait.count())
            QThread::msleep(10);
        return m_expiries > 0;
    }

    std::atomic<int> m_expiries{0};
    OfficeWatchdog m_watchdog{[this] { ++m_expiries; }};
};

} // namespace

TEST_F(OfficeWatchdogTest, ACallPastItsBoundExpiresOnce)
{
    m_watchdog.Arm(100ms);
    ASSERT_TRUE(ExpiresWithin(5s));
    QThread::msleep(200);
    EXPECT_EQ(m_expiries, 1);
    EXPECT_TRUE(m_watchdog.Disarm());
}

// The watcher sleeps towards the long call's deadline: a shorter bound armed
// later must wake it.
TEST_F(OfficeWatchdogTest, AShorterBoundAfterALongOneExpiresOnTime)
{
    m_watchdog.Arm(10min);
    EXPECT_FALSE(m_watchdog.Disarm());
    m_watchdog.Arm(100ms);
    EXPECT_TRUE(ExpiresWithin(5s));
}

// The watcher wakes at the ended call's deadline and finds the next call armed
// with a later one: that call has not passed its bound.
TEST_F(OfficeWatchdogTest, TheNextCallIsNotTimedByTheEndedCallsDeadline)
{
    m_watchdog.Arm(150ms);
    EXPECT_FALSE(m_watchdog.Disarm());
    m_watchdog.Arm(10min);
    EXPECT_FALSE(ExpiresWithin(500ms));
    EXPECT_FALSE(m_watchdog.Disarm());
}

// A limit passed under a call ends it long before its bound, and says so; an
// unarmed watchdog looks at no limit.
TEST(OfficeWatchdogLimit, ACallOverTheLimitExpiresBeforeItsBound)
{
    std::atomic<bool> over = true;
    std::atomic<int> expiries{0};
    OfficeWatchdog watchdog([&expiries] { ++expiries; }, [&over] { return over.load(); });
    QThread::msleep(600);
    EXPECT_EQ(expiries, 0);
    over = false;
    watchdog.Arm(10min);
    QThread::msleep(600);
    EXPECT_EQ(expiries, 0);
    over = true;
    QElapsedTimer timer;
    timer.start();
    while (expiries == 0 && timer.elapsed() < 5000)
        QThread::msleep(10);
    EXPECT_EQ(expiries, 1);
    EXPECT_TRUE(watchdog.Disarm());
    EXPECT_TRUE(watchdog.EndedOverLimit());

    over = false;
    watchdog.Arm(100ms);
    while (expiries == 1 && timer.elapsed() < 10000)
        QThread::msleep(10);
    EXPECT_TRUE(watchdog.Disarm());
    EXPECT_FALSE(watchdog.EndedOverLimit()) << "this one passed its bound";
}
