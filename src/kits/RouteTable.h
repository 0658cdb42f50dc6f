#pragma once
#include <QByteArray>
#include <QString>

// The kernel's routing tables (Linux's /proc/net/route and /proc/net/ipv6_route): the device
// has a data network when a default route leaves through an interface other than loopback.
// Reading them takes a fraction of a millisecond, where loading the system's network
// information takes tens.
namespace RouteTable {
// The folder of the kernel's tables.
constexpr const char* kKernelFolder = "/proc/net";

// Whether either table, as the kernel writes it, holds a default route that is up, is not a
// refusal and does not go through loopback.
bool hasDefaultRoute(const QByteArray& ipv4Table, const QByteArray& ipv6Table);
// The tables `route` and `ipv6_route` read from `folder`; when neither can be read there is
// nothing to go by, and the network counts as present.
bool readHasDefaultRoute(const QString& folder = kKernelFolder);
}  // namespace RouteTable
