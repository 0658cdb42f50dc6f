#pragma once
#include <QProcess>
#include <QRegularExpression>
#include <QString>

#include "support/Ui.h"

// What the running program printed last for `pattern`'s first group (e.g. a texted code),
// waiting for it; empty when it never came. `output` gathers all the program printed so far.
inline QString lastPrinted(QProcess& program, QString& output, const QString& pattern) {
    const QRegularExpression line(pattern);
    QString found;
    ui::waitUntil([&] {
        output += QString::fromUtf8(program.readAllStandardOutput());
        for (auto it = line.globalMatch(output); it.hasNext();) found = it.next().captured(1);
        return !found.isEmpty();
    });
    return found;
}
