/*
 * Checks how the text of a listen address is turned into host and port, and when a service may
 * start and admit a request. One table drives the parser with accepted and refused texts. The
 * access tests then pass parsed addresses and a token to ServiceAccess::For and offer
 * Authorization values to the result.
 */
#include "service/listenaddress.h"
#include "service/serviceaccess.h"

#include <gtest/gtest.h>

namespace {
struct AddressCase
{
    const char *text;
    const char *host; // nullptr: refused
    int port;
    bool loopback;
};

// An empty text gives the default address, and a bare number changes only the port. IPv6 needs
// brackets, since in "::1:3000" the port could be part of the address. Ports 0 and 65536 lie just
// outside the range, and a sign or space before the digits is refused too.
const AddressCase kAddressCases[] = {
    {"", "127.0.0.1", 3000, true},
    {"8080", "127.0.0.1", 8080, true},
    {"127.0.0.1:3001", "127.0.0.1", 3001, true},
    {"127.8.9.10:3001", "127.8.9.10", 3001, true},
    {"localhost:3002", "127.0.0.1", 3002, true},
    {"[::1]:3003", "::1", 3003, true},
    {"[::ffff:127.0.0.1]:3004", "::ffff:127.0.0.1", 3004, true},
    {"0.0.0.0:3005", "0.0.0.0", 3005, false},
    {"192.168.1.7:80", "192.168.1.7", 80, false},
    {"[::]:3006", "::", 3006, false},
    {"[2001:db8::1]:3007", "2001:db8::1", 3007, false},
    {"::1:3000", nullptr, 0, false},
    {"[::1]3000", nullptr, 0, false},
    {"[127.0.0.1]:3000", nullptr, 0, false},
    {"server.example:3000", nullptr, 0, false},
    {"127.0.0.1:", nullptr, 0, false},
    {"127.0.0.1:0", nullptr, 0, false},
    {"127.0.0.1:65536", nullptr, 0, false},
    {"127.0.0.1:+80", nullptr, 0, false},
    {"127.0.0.1: 80", nullptr, 0, false},
    {"port", nullptr, 0, false},
};
} // namespace

TEST(ListenAddress, ReadsAddressAndPortAndTellsLoopbackApart)
{
    for (const AddressCase &c : kAddressCases) {
        SCOPED_TRACE(c.text);
        const Result<ListenAddress> address = ParseListenAddress(QString::fromLatin1(c.text));
        if (!c.host) {
            EXPECT_FALSE(address.Ok());
            // No refused row has an empty text, so the message has to quote what was given.
            EXPECT_TRUE(address.error.contains(QLatin1String(c.text)));
            continue;
        }
        ASSERT_TRUE(address.Ok()) << address.error.toStdString();
        EXPECT_EQ(address.value.host, QLatin1String(c.host));
        EXPECT_EQ(address.value.port, c.port);
        EXPECT_EQ(address.value.IsLoopback(), c.loopback);
    }
}

TEST(ListenAddress, WritesIpv6InBrackets)
{
    EXPECT_EQ(ParseListenAddress("[::1]:3000").value.Text(), QLatin1String("[::1]:3000"));
    EXPECT_EQ(ParseListenAddress("3000").value.Text(), QLatin1String("127.0.0.1:3000"));
}

TEST(ServiceAccess, ANonLoopbackAddressStartsOnlyWithAToken)
{
    const ListenAddress open = ParseListenAddress("0.0.0.0:3000").value;
    const Result<ServiceAccess> refused = ServiceAccess::For(open, QString());
    ASSERT_FALSE(refused.Ok());
    EXPECT_TRUE(refused.error.contains("Service Token"));
    EXPECT_TRUE(refused.error.contains("0.0.0.0:3000"));
    EXPECT_TRUE(ServiceAccess::For(open, QStringLiteral("s3cr3t")).Ok());

    // A default ListenAddress counts as loopback, so it works without a token and admits a request
    // that has no Authorization value.
    const Result<ServiceAccess> local = ServiceAccess::For(ListenAddress(), QString());
    ASSERT_TRUE(local.Ok());
    EXPECT_FALSE(local.value.NeedsToken());
    EXPECT_TRUE(local.value.Admits(QByteArray()));
}

TEST(ServiceAccess, ASetTokenIsNeededOnEveryAddress)
{
    for (const char *where : {"127.0.0.1:3000", "0.0.0.0:3000"}) {
        SCOPED_TRACE(where);
        const Result<ServiceAccess> access = ServiceAccess::For(ParseListenAddress(where).value, "s3cr3t");
        ASSERT_TRUE(access.Ok());
        EXPECT_TRUE(access.value.NeedsToken());
        EXPECT_TRUE(access.value.Admits("Bearer s3cr3t"));
        // The scheme may be in either case, but the token may not: "Bearer S3CR3T" is among the
        // refused values below.
        EXPECT_TRUE(access.value.Admits("bearer s3cr3t"));
        // "s3cr3" and "s3cr3tx" show that the whole token is compared, not just a common
        // beginning.
        for (const char *wrong : {"", "s3cr3t", "Bearer", "Bearer ", "Bearer s3cr3", "Bearer s3cr3tx", "Basic s3cr3t",
                                  "Bearer S3CR3T"}) {
            SCOPED_TRACE(wrong);
            EXPECT_FALSE(access.value.Admits(wrong));
        }
    }
}
