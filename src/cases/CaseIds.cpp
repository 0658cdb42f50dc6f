/*
 * Both checks match anchored patterns that are compiled once, and both allow at most eighteen
 * digits, so any accepted text fits a signed 64-bit integer.
 */
#include "cases/CaseIds.h"

#include <QRegularExpression>

namespace caseIds {
bool isNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^-?[0-9]{1,18}$"));
    return number.match(text).hasMatch();
}

bool isId(const QString& text) {
    // Leading zeros pass ("007"), but "0" or "000" fails, because one nonzero digit is required.
    static const QRegularExpression id(QStringLiteral("^0*[1-9][0-9]{0,17}$"));
    return id.match(text).hasMatch();
}
}  // namespace caseIds
