#pragma once
#include <QByteArray>
#include <QFile>
#include <QList>

// How long the calling thread has waited for a processor while it could have run, in
// milliseconds. On a busy machine other processes take the processors for a while; a
// figure less this time is the program's own, whether it runs or waits on something of its
// own.
inline double queuedMillis() {
    QFile stat(QStringLiteral("/proc/thread-self/schedstat"));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = stat.readAll().simplified().split(' ');
    return fields.size() >= 2 ? fields[1].toDouble() / 1e6 : 0;
}
