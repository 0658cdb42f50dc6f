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

QString fitted(const QString& name, qsizetype maxBytes) {
    constexpr qsizetype kMaxExtensionBytes = 16;
    if (name.toUtf8().size() <= maxBytes) return name;
    const qsizetype dot = name.lastIndexOf('.');
    QString extension = dot > 0 ? name.mid(dot) : QString();
    if (extension.toUtf8().size() > kMaxExtensionBytes) extension.clear();
    const qsizetype room = maxBytes - extension.toUtf8().size();
    QString stem;
    qsizetype bytes = 0;
    for (const char32_t c : name.left(name.size() - extension.size()).toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        bytes += character.toUtf8().size();
        if (bytes > room) break;
        stem += character;
    }
    return stem + extension;
}
}  // namespace SafePath
