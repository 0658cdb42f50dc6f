#pragma once
#include <QDateTime>

// The device's clock. Everything that shows or compares "now" (remaining times, time
// stamps drawn on photos) reads it here, so tests can set the time.
namespace Clock {
// The local time now, or the time set for testing.
QDateTime now();
// Fixes "now" at `time` until resetForTesting (an invalid time goes back to the real clock).
void setNowForTesting(const QDateTime& time);
void resetForTesting();
}  // namespace Clock
