/*
 * Turns local clock readings into strictly rising text stamps; next() keeps the last stamp and its
 * milliseconds, so a repeated or earlier reading moves one millisecond past the last.
 */
#include "services/UniqueTimeStamp.h"

#include <QRegularExpression>

namespace {
const QString kFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss:zzz");
}

QString UniqueTimeStamp::digits(const QString& reading) {
    static const QRegularExpression separators(QStringLiteral("[ \\-:]"));
    return QString(reading).remove(separators);
}

QString UniqueTimeStamp::next() {
    QDateTime now = QDateTime::currentDateTime();
    QString text = now.toString(kFormat);
    // The fields are fixed width with the largest first, so comparing the text compares the times.
    if (!last_.isEmpty() && text <= last_) {
        now = QDateTime::fromMSecsSinceEpoch(lastMs_ + 1);
        text = now.toString(kFormat);
    }
    last_ = text;
    lastMs_ = now.toMSecsSinceEpoch();
    return text;
}
