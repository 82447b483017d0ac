#include "farm/farmaddress.h"
#include "farm/reconnectbackoff.h"

#include <gtest/gtest.h>

namespace {
struct AddressCase
{
    const char *text;
    const char *host; // nullptr: refused
    int port;
    const char *stream;
};

const AddressCase kAddressCases[] = {
    {"redis://127.0.0.1:6380/jobs", "127.0.0.1", 6380, "jobs"},
    {"redis://queue.example/archive", "queue.example", 6379, "archive"},
    {"redis://queue.example:7000/a:b", "queue.example", 7000, "a:b"},
    {"http://queue.example/jobs", nullptr, 0, nullptr},
    {"redis://queue.example", nullptr, 0, nullptr},
    {"redis://queue.example/", nullptr, 0, nullptr},
    {"redis://queue.example/a/b", nullptr, 0, nullptr},
    {"redis://queue.example/jobs?x=1", nullptr, 0, nullptr},
    {"redis://:secret@queue.example/jobs", nullptr, 0, nullptr},
    {"queue.example:6379/jobs", nullptr, 0, nullptr},
};
} // namespace

TEST(FarmAddress, ReadsRedisAddressesAndRefusesTheRest)
{
    for (const AddressCase &c : kAddressCases) {
        SCOPED_TRACE(c.text);
        const Result<FarmAddress> address = ParseFarmAddress(QString::fromLatin1(c.text));
        if (!c.host) {
            EXPECT_FALSE(address.Ok());
            continue;
        }
        ASSERT_TRUE(address.Ok()) << address.error.toStdString();
        EXPECT_EQ(address.value.host, QLatin1String(c.host));
        EXPECT_EQ(address.value.port, c.port);
        EXPECT_EQ(address.value.stream, QLatin1String(c.stream));
    }
}

TEST(FarmAddress, APasswordInTheAddressIsNeverRepeated)
{
    const Result<FarmAddress> address = ParseFarmAddress("redis://user:s3cr3t@queue.example/jobs");
    ASSERT_FALSE(address.Ok());
    EXPECT_FALSE(address.error.contains("s3cr3t"));
    EXPECT_TRUE(address.error.contains("Farm Password"));
}

TEST(FarmAddress, ResultsAndGivenUpJobsLiveBesideTheJobs)
{
    const FarmAddress address = ParseFarmAddress("redis://h:1/jobs").value;
    EXPECT_EQ(address.ResultStream(), "jobs:results");
    EXPECT_EQ(address.DeadLetterStream(), "jobs:dead");
    EXPECT_EQ(address.Text(), "h:1/jobs");
}

TEST(ReconnectBackoff, DoublesUpToACeilingAndStartsOverAfterSuccess)
{
    ReconnectBackoff backoff;
    EXPECT_FALSE(backoff.Failing());
    EXPECT_EQ(backoff.NextDelay().count(), 250);
    EXPECT_EQ(backoff.NextDelay().count(), 500);
    EXPECT_EQ(backoff.NextDelay().count(), 1000);
    EXPECT_TRUE(backoff.Failing());
    for (int attempt = 0; attempt < 20; ++attempt)
        backoff.NextDelay();
    EXPECT_EQ(backoff.NextDelay().count(), 30000);
    backoff.Reset();
    EXPECT_EQ(backoff.NextDelay().count(), 250);
}
