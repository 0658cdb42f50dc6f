#pragma once
#include <QtGlobal>

class QNetworkReply;

// Bounds on one network reply. A reply over a bound is aborted at once, so it finishes as a
// failure without its body ever being held whole; `tooLarge` then tells a cut for length
// from any other abort.
namespace ReplyBounds {
// The body may be at most `maxBytes` long, judged by its declared length as soon as the head
// arrives and by what arrives after.
void limitSize(QNetworkReply* reply, qint64 maxBytes);
// The whole exchange may last at most `overallMs` (a request's own time-out counts only
// silence, so an answer that drips forever would never end); for a request with a body,
// counted again from each part of the body that goes out, so the answer has `overallMs`
// from the last.
void limitDuration(QNetworkReply* reply, int overallMs);
// Both of the above.
void apply(QNetworkReply* reply, qint64 maxBytes, int overallMs);
// Whether the reply was cut off because its body was over its bound.
bool tooLarge(const QNetworkReply* reply);
}  // namespace ReplyBounds
