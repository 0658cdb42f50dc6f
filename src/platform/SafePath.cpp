#include "platform/SafePath.h"

#include <QDir>
#include <QFileInfo>

namespace SafePath {
QString component(const QString& name) {
    QString safe = name;
    for (QChar& c : safe)
        if (c == '/' || c == '\\' || c == QChar(0)) c = '_';
    if (safe.isEmpty() || safe == "." || safe == "..") return QStringLiteral("_");
    return safe;
}

QString inside(const QString& folder, const QString& name) {
    const QString base = QDir::cleanPath(folder);
    const QString path = QDir::cleanPath(base + '/' + component(name));
    return QFileInfo(path).dir().path() == base ? path : QString();
}
}  // namespace SafePath
