#pragma once
#include <QDateTime>
#include <QString>

// Readings of the local clock as "yyyy-MM-dd HH:mm:ss:SSS" text, each later than the one
// before: when the clock still reads the millisecond of the previous reading (or an
// earlier one), the millisecond after it is given instead. Names made from them never repeat.
class UniqueTimeStamp {
public:
    // "yyyy-MM-dd HH:mm:ss:SSS"
    QString next();
    // The 17 digits of a reading: every blank, hyphen and colon removed.
    static QString digits(const QString& reading);

private:
    QString last_;
    qint64 lastMs_ = 0;
};
