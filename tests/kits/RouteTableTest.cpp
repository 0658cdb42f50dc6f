#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "kits/RouteTable.h"
#include "support/RouteTables.h"

using namespace routeTables;

namespace {
const QByteArray kIpv6Default =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "fd000000000000000000000000000001 00000400 00000002 00000000 00000003     eth0\n";
// Every table has it: the refusal of whatever no other route takes, on loopback.
const QByteArray kIpv6LoopbackRefusal =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";
const QByteArray kIpv6LinkLocal =
    "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 00000100 00000002 00000000 00000001     eth0\n";
}  // namespace

// The kernel's tables tell at once whether the device has a data network: a default route that
// is up, leads somewhere and leaves through a link other than loopback that carries.
TEST(RouteTableTest, ANetworkIsADefaultRouteThatLeavesTheDeviceOnALinkThatCarries) {
    QByteArray ipv4DefaultOnLoopback = kIpv4Default;
    ipv4DefaultOnLoopback.replace("eth0", "lo");
    QByteArray ipv4DefaultDown = kIpv4Default;
    ipv4DefaultDown.replace("\t0003\t", "\t0002\t");
    QByteArray ipv4DefaultRefused = kIpv4Default;
    ipv4DefaultRefused.replace("\t0003\t", "\t0201\t");
    QByteArray ipv6DefaultOnWlan = kIpv6Default;
    ipv6DefaultOnWlan.replace("    eth0", "    wlan0");
    struct Case {
        const char* name;
        QByteArray ipv4;
        QByteArray ipv6;
        // The link without a carrier, if any.
        QByteArray silent;
        bool network;
    };
    const Case cases[] = {
        {"empty tables", "", "", "", false},
        {"headings and loopback's refusal", kIpv4Headings, kIpv6LoopbackRefusal, "", false},
        {"a local network without a default route", kIpv4Headings + kIpv4Subnet,
         kIpv6LinkLocal + kIpv6LoopbackRefusal, "", false},
        {"an IPv4 default route", kIpv4Headings + kIpv4Subnet + kIpv4Default, "", "", true},
        {"an IPv6 default route", kIpv4Headings, kIpv6LinkLocal + kIpv6Default, "", true},
        {"a default route through loopback", kIpv4Headings + ipv4DefaultOnLoopback, "", "", false},
        {"a default route that is down", kIpv4Headings + ipv4DefaultDown, "", "", false},
        {"a refusing default route", kIpv4Headings + ipv4DefaultRefused, "", "", false},
        {"a cut line", kIpv4Headings + kIpv4Default.left(20), kIpv6Default.left(40), "", false},
        {"default routes on a link without a carrier", kIpv4Headings + kIpv4Default, kIpv6Default,
         "eth0", false},
        {"a default route on another link that carries", kIpv4Headings + kIpv4Default,
         ipv6DefaultOnWlan, "eth0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<QByteArray> asked;
        const auto carries = [&](const QByteArray& link) {
            asked.append(link);
            return link != c.silent;
        };
        EXPECT_EQ(RouteTable::hasDefaultRoute(c.ipv4, c.ipv6, carries), c.network);
        // Only the link of a default route is asked about.
        for (const QByteArray& link : asked)
            EXPECT_TRUE(link == "eth0" || link == "wlan0") << link.constData();
    }
}

// The kernel tells of its own links: loopback carries, a link it does not know of does not.
TEST(RouteTableTest, AsksTheKernelWhetherALinkCarries) {
    EXPECT_TRUE(RouteTable::kernelLinkCarries("lo"));
    EXPECT_FALSE(RouteTable::kernelLinkCarries("vantiro-none"));
    EXPECT_FALSE(RouteTable::kernelLinkCarries("a-name-longer-than-a-link-may-have"));
}

// Tables that cannot be read leave nothing to go by: the network counts as present; one table
// read is enough.
TEST(RouteTableTest, ReadsTheTablesOfAFolder) {
    const auto carries = [](const QByteArray&) { return true; };
    QTemporaryDir folder;
    EXPECT_TRUE(RouteTable::readHasDefaultRoute(folder.path(), carries));
    routeTables::write(folder.path(), "ipv6_route", kIpv6LoopbackRefusal);
    EXPECT_FALSE(RouteTable::readHasDefaultRoute(folder.path(), carries));
    routeTables::write(folder.path(), "route", kIpv4Headings + kIpv4Default);
    EXPECT_TRUE(RouteTable::readHasDefaultRoute(folder.path(), carries));
}
