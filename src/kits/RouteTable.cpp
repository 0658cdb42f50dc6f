#include "kits/RouteTable.h"

#include <QFile>
#include <QList>
#include <optional>

namespace {
// The kernel's route flags.
constexpr unsigned kRouteUp = 0x0001;
constexpr unsigned kRouteReject = 0x0200;
constexpr const char* kLoopback = "lo";

bool usable(const QByteArray& interface, const QByteArray& flagsHex) {
    bool parsed = false;
    const unsigned flags = flagsHex.toUInt(&parsed, 16);
    return parsed && interface != kLoopback && (flags & kRouteUp) != 0 &&
           (flags & kRouteReject) == 0;
}

// "Iface Destination Gateway Flags RefCnt Use Metric Mask ...", a line of headings first.
bool ipv4HasDefaultRoute(const QByteArray& table) {
    const QList<QByteArray> lines = table.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        if (fields.size() < 8) continue;
        if (fields[1] == "00000000" && fields[7] == "00000000" && usable(fields[0], fields[3]))
            return true;
    }
    return false;
}

// "destination length source length next-hop metric references use flags interface".
bool ipv6HasDefaultRoute(const QByteArray& table) {
    static const QByteArray kAnyAddress(32, '0');
    for (const QByteArray& line : table.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 10) continue;
        if (fields[0] == kAnyAddress && fields[1] == "00" && usable(fields[9], fields[8]))
            return true;
    }
    return false;
}

std::optional<QByteArray> readTable(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}
}  // namespace

namespace RouteTable {
bool hasDefaultRoute(const QByteArray& ipv4Table, const QByteArray& ipv6Table) {
    return ipv4HasDefaultRoute(ipv4Table) || ipv6HasDefaultRoute(ipv6Table);
}

bool readHasDefaultRoute(const QString& folder) {
    const std::optional<QByteArray> ipv4 = readTable(folder + "/route");
    const std::optional<QByteArray> ipv6 = readTable(folder + "/ipv6_route");
    if (!ipv4 && !ipv6) return true;
    return hasDefaultRoute(ipv4.value_or(QByteArray()), ipv6.value_or(QByteArray()));
}
}  // namespace RouteTable
