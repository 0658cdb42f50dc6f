#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

// The kernel's routing tables (Linux's /proc/net/route and /proc/net/ipv6_route): the device
// has a data network when a default route leaves through a link other than loopback that is up
// and carries (a pulled cable or a lost radio link leaves its routes in the tables). Reading
// them, and the state of a default route's link, takes a fraction of a millisecond.
namespace RouteTable {
// The folder of the kernel's tables.
constexpr const char* kKernelFolder = "/proc/net";

// Whether the link named so carries: up, with the kernel's operational state up (or unknown,
// for a link that cannot tell, such as a tunnel).
using LinkCarries = std::function<bool(const QByteArray& interface)>;

// Whether either table, as the kernel writes it, holds a default route that is up, is not a
// refusal, does not go through loopback and leaves through a link that `carries`.
bool hasDefaultRoute(const QByteArray& ipv4Table, const QByteArray& ipv6Table,
                     const LinkCarries& carries);
// The kernel's own answer for the link `interface` (a request to the kernel by the link's
// name). A link that is gone carries nothing; when the kernel cannot be asked there is nothing
// to go by, and it counts as carrying.
bool kernelLinkCarries(const QByteArray& interface);
// The tables `route` and `ipv6_route` read from `folder`; when neither can be read there is
// nothing to go by, and the network counts as present.
bool readHasDefaultRoute(const QString& folder = kKernelFolder,
                         const LinkCarries& carries = kernelLinkCarries);
}  // namespace RouteTable
