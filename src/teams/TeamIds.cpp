/*
 * Tells whether a text is a positive decimal id; leading zeros are allowed.
 */
#include "teams/TeamIds.h"

#include <QRegularExpression>

namespace teamIds {
bool isId(const QString& text) {
    static const QRegularExpression id(QStringLiteral("^0*[1-9][0-9]{0,17}$"));
    return id.match(text).hasMatch();
}
}  // namespace teamIds
