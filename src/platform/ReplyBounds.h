#pragma once
#include <QtGlobal>

class QNetworkReply;

// Bounds on one network reply: its body may be at most `maxBytes` long, judged by its declared
// length as soon as the head arrives and by what arrives after, and the whole exchange may
// last at most `overallMs` (the request's own time-out counts only silence, so an answer that
// drips forever would never end). A reply over a bound is aborted at once, so it finishes as a
// failure without its body ever being held whole.
namespace ReplyBounds {
void apply(QNetworkReply* reply, qint64 maxBytes, int overallMs);
}  // namespace ReplyBounds
