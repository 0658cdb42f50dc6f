#include "platform/Screen.h"

#include <QRegularExpression>
#include <QString>

namespace {
QSize& chosen() {
    static QSize value;
    return value;
}

QSize fromEnvironment() {
    const QString env = qEnvironmentVariable("VANTIRO_SCREEN");
    const auto match = QRegularExpression("^(\\d{3,4})x(\\d{3,4})$").match(env);
    if (match.hasMatch()) return QSize(match.captured(1).toInt(), match.captured(2).toInt());
    return QSize(375, 667);
}
}  // namespace

namespace Screen {
QSize size() {
    if (!chosen().isValid()) chosen() = fromEnvironment();
    return chosen();
}
void setSize(const QSize& s) {
    chosen() = s;
}
}  // namespace Screen
