#pragma once
#include <QList>
#include <QRegularExpression>
#include <QString>

#include "platform/TappableRangeLabel.h"

// Web links in the texts of a task: "http://", "https://" or "ftp://" links and "www."
// links, found case-insensitively; matches in text order, never overlapping.
namespace LinkDetection {
const QRegularExpression& pattern();
// Every match.
QList<TappableRangeLabel::Range> matches(const QString& text);
// The matches that parse as URLs.
QList<TappableRangeLabel::Range> urls(const QString& text);
// Shows `text` in #646464 at 14 points with 8 points between lines, each range in #15B1FF,
// tappable; a tap posts "LinkAccess" with the link's text.
void apply(TappableRangeLabel* label, const QString& text,
           const QList<TappableRangeLabel::Range>& links);
}  // namespace LinkDetection
