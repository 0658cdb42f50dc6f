/*
 * Helpers both task headers share: measuring the name, building the price markup and deciding the
 * promotion range.
 */
#include "taskdetail/HeaderTexts.h"

#include <QFontMetrics>

#include "platform/Label.h"
#include "platform/LabelLine.h"
#include "services/AppKeys.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace HeaderTexts {
int nameHeight(const QString& name, int width) {
    const QFontMetrics metrics(Fonts::systemFont(look::kHeadlineFontSize));
    // The measuring box is already 50 high and the result is capped at 50 as well, so a name
    // needing more lines still reports 50.
    const QRect box =
        LabelLine::boundingRect(metrics, QRect(0, 0, width, 50), Qt::TextWordWrap, name);
    return std::min(box.height(), 50);
}

void setPrice(Label* label, const QString& commdesc, const QString& unit) {
    const QString price = commdesc.isEmpty() ? QStringLiteral("--") : commdesc;
    // Both texts are HTML-escaped before they enter the markup, so a '<' in a price or unit shows
    // as text.
    QString html = QStringLiteral("<span style=\"font-size:%1px;color:%2\">%3</span>")
                       .arg(look::kHeadlineFontSize)
                       .arg(QLatin1String(look::kBrandOrange), price.toHtmlEscaped());
    if (!unit.isEmpty())
        html += QStringLiteral("<span style=\"font-size:%1px;color:%2\">/%3</span>")
                    .arg(look::kSmallFontSize)
                    .arg(QLatin1String(look::kBodyText), unit.toHtmlEscaped());
    label->setMarkup(html);
}

bool judgeInCircle(const QString& inside, const QString& havegrid) {
    // The order matters: an inside of "0" wins over havegrid, and only when neither is "0" does
    // the stored flag decide.
    if (inside == QStringLiteral("0")) return false;
    if (havegrid == QStringLiteral("0")) return true;
    return storedText(StoredKey::kIsInBussinessCycle) == QStringLiteral("YES");
}
}  // namespace HeaderTexts
