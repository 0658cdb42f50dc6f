#include "services/Look.h"

namespace look {
QString filledButtonStyle(const char* background) {
    return QStringLiteral(
               "QPushButton { color: white; background: %1; border: none; border-radius: %2px; }")
        .arg(QLatin1String(background))
        .arg(kButtonCornerRadius);
}
}  // namespace look
