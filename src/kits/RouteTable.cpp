/*
 * Decides from the kernel's IPv4 and IPv6 routing tables, read as text, whether a usable default
 * route exists. Each line is split into whitespace fields. A default route counts only if its
 * flags parse, it is up and not a reject route, it does not use loopback, and the carries callback
 * accepts its interface. kernelLinkCarries answers that callback by asking the kernel for the
 * link's flags. readHasDefaultRoute reads both files from a folder and treats two unreadable files
 * as a present network.
 */
#include "kits/RouteTable.h"

#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QFile>
#include <QList>
#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/LogCategories.h"

namespace {
// The kernel's route flags.
constexpr unsigned kRouteUp = 0x0001;
constexpr unsigned kRouteReject = 0x0200;
constexpr const char* kLoopback = "lo";

// Flags are hex text: "0003" parses, has the up bit and no reject bit, so the route is usable if
// its link carries. Flags that do not parse make the route unusable.
bool usable(const QByteArray& interface, const QByteArray& flagsHex,
            const RouteTable::LinkCarries& carries) {
    bool parsed = false;
    const unsigned flags = flagsHex.toUInt(&parsed, 16);
    return parsed && interface != kLoopback && (flags & kRouteUp) != 0 &&
           (flags & kRouteReject) == 0 && carries(interface);
}

// "Iface Destination Gateway Flags RefCnt Use Metric Mask ...", a line of headings first.
bool ipv4HasDefaultRoute(const QByteArray& table, const RouteTable::LinkCarries& carries) {
    const QList<QByteArray> lines = table.split('\n');
    // The scan starts at index 1 to skip the heading line; the empty piece after the last newline
    // has fewer than 8 fields and is skipped.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        if (fields.size() < 8) continue;
        // Field 1 is the destination, field 7 the mask and field 3 the flags; a default route has
        // both destination and mask at zero.
        if (fields[1] == "00000000" && fields[7] == "00000000" &&
            usable(fields[0], fields[3], carries))
            return true;
    }
    return false;
}

// "destination length source length next-hop metric references use flags interface".
bool ipv6HasDefaultRoute(const QByteArray& table, const RouteTable::LinkCarries& carries) {
    // The unspecified IPv6 address as the table writes it: 32 hex zeros with prefix length "00".
    static const QByteArray kAnyAddress(32, '0');
    for (const QByteArray& line : table.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 10) continue;
        // This table has no heading line, so every line is examined; field 9 is the interface and
        // field 8 the flags.
        if (fields[0] == kAnyAddress && fields[1] == "00" && usable(fields[9], fields[8], carries))
            return true;
    }
    return false;
}

std::optional<QByteArray> readTable(const QString& path) {
    QFile file(path);
    // An unreadable file gives nullopt, which is kept distinct from a file that reads as empty.
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}
}  // namespace

namespace RouteTable {
bool hasDefaultRoute(const QByteArray& ipv4Table, const QByteArray& ipv6Table,
                     const LinkCarries& carries) {
    return ipv4HasDefaultRoute(ipv4Table, carries) || ipv6HasDefaultRoute(ipv6Table, carries);
}

bool kernelLinkCarries(const QByteArray& interface) {
    ifreq request{};
    // A name of IFNAMSIZ bytes or more would leave no room for the terminator; the zeroed ifreq
    // keeps shorter names terminated.
    if (interface.size() >= IFNAMSIZ) return false;
    std::memcpy(request.ifr_name, interface.constData(), size_t(interface.size()));
    const int asking = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (asking < 0) {
        qCWarning(lcKits) << "cannot ask whether a link carries:" << std::strerror(errno);
        return true;
    }
    const int asked = ::ioctl(asking, SIOCGIFFLAGS, &request);
    // errno is saved before close, which could overwrite it.
    const int error = errno;
    ::close(asking);
    // A link that is gone took its routes with it.
    if (asked != 0 && error == ENODEV) return false;
    if (asked != 0) {
        qCWarning(lcKits) << "cannot ask whether"
                          << interface << "carries:" << std::strerror(error);
        return true;
    }
    // IFF_RUNNING: the operational state is up, or unknown for a link that cannot tell.
    const unsigned flags = unsigned(request.ifr_flags);
    // A link carries only when it is both administratively up and running.
    return (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0;
}

bool readHasDefaultRoute(const QString& folder, const LinkCarries& carries) {
    const std::optional<QByteArray> ipv4 = readTable(folder + "/route");
    const std::optional<QByteArray> ipv6 = readTable(folder + "/ipv6_route");
    // When only one table is readable, the other counts as empty and adds no route.
    if (!ipv4 && !ipv6) return true;
    return hasDefaultRoute(ipv4.value_or(QByteArray()), ipv6.value_or(QByteArray()), carries);
}
}  // namespace RouteTable
