#include "platform/Screen.h"

#include <QString>
#include <QStringView>

namespace {
QSize& chosen() {
    static QSize value;
    return value;
}

// A side of three or four ASCII digits, or -1.
int side(QStringView text) {
    if (text.size() < 3 || text.size() > 4) return -1;
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

// "<width>x<height>" from the environment; read by hand, as the start has no other use for
// the regular-expression engine.
QSize fromEnvironment() {
    const QString env = qEnvironmentVariable("VANTIRO_SCREEN");
    const qsizetype cross = env.indexOf(QLatin1Char('x'));
    if (cross > 0) {
        const int width = side(QStringView(env).left(cross));
        const int height = side(QStringView(env).mid(cross + 1));
        if (width >= 0 && height >= 0) return QSize(width, height);
    }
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
