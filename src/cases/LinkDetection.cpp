/*
 * Finds web links in a text with one case-insensitive pattern that is compiled once, keeps the
 * matches that also parse as strict URLs, and styles a TappableRangeLabel so that those ranges are
 * coloured and selectable. A tap becomes a LinkAccess notification carrying the link's text, so
 * the label itself opens nothing.
 */
#include "cases/LinkDetection.h"

#include <QUrl>

#include "platform/NotificationCenter.h"
#include "services/AppKeys.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace LinkDetection {
const QRegularExpression& pattern() {
    static const QRegularExpression value(
        R"(((http[s]{0,1}|ftp)://[a-zA-Z0-9\.\-]+\.([a-zA-Z]{2,4})(:\d+)?(/[a-zA-Z0-9\.\-~!@#$%^&*+?:_/=<>]*)?)|(www.[a-zA-Z0-9\.\-]+\.([a-zA-Z]{2,4})(:\d+)?(/[a-zA-Z0-9\.\-~!@#$%^&*+?:_/=<>]*)?))",
        QRegularExpression::CaseInsensitiveOption);
    return value;
}

QList<TappableRangeLabel::Range> matches(const QString& text) {
    QList<TappableRangeLabel::Range> found;
    auto it = pattern().globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        // capturedStart and capturedLength count UTF-16 code units and are narrowed from qsizetype
        // to int.
        found.append({int(match.capturedStart()), int(match.capturedLength())});
    }
    return found;
}

QList<TappableRangeLabel::Range> urls(const QString& text) {
    QList<TappableRangeLabel::Range> found;
    for (const auto& range : matches(text))
        if (QUrl(text.mid(range.start, range.length), QUrl::StrictMode).isValid())
            found.append(range);
    return found;
}

void apply(TappableRangeLabel* label, const QString& text,
           const QList<TappableRangeLabel::Range>& links) {
    // The whole text is drawn first in the grey body colour and the links are recoloured
    // afterwards, so any range not passed in stays grey.
    label->setText(text, Fonts::systemFont(look::kBodyFontSize),
                   colorHex::colorWithHexString(look::kGreyText), 8);
    for (const auto& range : links)
        label->setRangeColor(range, colorHex::colorWithHexString(look::kLinkBlue));
    label->setSelectableRanges(links, QColor(look::kTileGrey));
    // The handler ignores the range and forwards only the link's text.
    label->setSelectionHandler([](const TappableRangeLabel::Range&, const QString& link) {
        NotificationCenter::defaultCenter().post(NotificationName::kLinkAccess, link);
    });
}
}  // namespace LinkDetection
