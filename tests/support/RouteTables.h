#pragma once
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>

// Lines of the kernel's routing tables, as /proc/net/route and /proc/net/ipv6_route hold them.
namespace routeTables {
inline const QByteArray kIpv4Headings =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
inline const QByteArray kIpv4Default =
    "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
inline const QByteArray kIpv4Subnet =
    "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";

// Writes the table `name` ("route" or "ipv6_route") into `folder`.
inline void write(const QString& folder, const QString& name, const QByteArray& lines) {
    QFile file(QDir(folder).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(lines), lines.size());
}
}  // namespace routeTables
