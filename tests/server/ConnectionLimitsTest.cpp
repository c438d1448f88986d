// The admission rule on its own: per address, per IPv6 network, and the slots kept for newcomers.
#include <gtest/gtest.h>

#include "server/http/ConnectionLimits.h"

namespace vs {
namespace {

TEST(ConnectionLimits, AddressesCountByIPv4OrByIPv6Network) {
    using boost::asio::ip::make_address;
    const std::pair<const char*, const char*> cases[] = {
        {"192.0.2.7", "192.0.2.7"},
        {"::ffff:192.0.2.7", "192.0.2.7"},  // an IPv4 client on a dual-stack socket
        {"2001:db8:1:2:aaaa::1", "2001:db8:1:2::/64"},
        {"2001:db8:1:2:ffff:ffff:ffff:ffff", "2001:db8:1:2::/64"},
        {"2001:db8:1:3::1", "2001:db8:1:3::/64"},
    };
    for (const auto& [address, key] : cases) EXPECT_EQ(ConnectionLimits::AddressKey(make_address(address)), key);
}

TEST(ConnectionLimits, OneAddressCannotTakeTheSlotsKeptForOthers) {
    ServerConfig config;
    config.maxConnections = 10;
    config.maxConnectionsPerAddress = 6;
    config.reservedConnectionPercent = 30;  // 7 shared, 3 for addresses holding none
    ConnectionLimits limits(config);
    std::string log;
    int a = 0, b = 0;
    while (limits.Admit("a", log)) ++a;
    while (limits.Admit("b", log)) ++b;
    EXPECT_EQ(a, 6);  // its own limit
    EXPECT_EQ(b, 1);  // the shared slots are gone: only its first connection, from the reserve
    EXPECT_NE(log, "");
    EXPECT_TRUE(limits.Admit("c", log));
    EXPECT_TRUE(limits.Admit("d", log));
    EXPECT_TRUE(limits.Admit("e", log));
    EXPECT_FALSE(limits.Admit("f", log));  // all ten taken
    // A slot given back is free again, and an address that left holds nothing.
    limits.Release("a");
    EXPECT_TRUE(limits.Admit("f", log));
    for (int i = 0; i < 5; ++i) limits.Release("a");
    EXPECT_TRUE(limits.Admit("a", log));
    EXPECT_TRUE(limits.Admit("a", log));
}

}  // namespace
}  // namespace vs
