#include "platform/Clock.h"

#include "platform/Singletons.h"

namespace Clock {
namespace {
QDateTime& fixed() {
    static QDateTime time;
    return time;
}
}  // namespace

QDateTime now() {
    return fixed().isValid() ? fixed() : QDateTime::currentDateTime();
}

void setNowForTesting(const QDateTime& time) {
    // A reset is forgotten once it has run, so it is registered anew whenever the time is
    // fixed after one; otherwise a time fixed by one test would stay for the next.
    if (!fixed().isValid()) Singletons::registerReset(resetForTesting);
    fixed() = time;
}

void resetForTesting() {
    fixed() = QDateTime();
}
}  // namespace Clock
