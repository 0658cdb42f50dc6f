/*
 * Keeps the fixed time in a function-local static that now reads while it is valid. Setting it
 * registers the reset with the singletons.
 */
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
    Singletons::registerReset(resetForTesting);
    fixed() = time;
}

void resetForTesting() {
    fixed() = QDateTime();
}
}  // namespace Clock
