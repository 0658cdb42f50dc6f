#include "platform/SafePath.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace {
// The start of `name` cut between whole characters, then `tag`, then its extension (the part
// from the last "." when that is short), in at most `maxBytes` bytes of UTF-8.
QString withTag(const QString& name, qsizetype maxBytes, const QString& tag) {
    constexpr qsizetype kMaxExtensionBytes = 16;
    const qsizetype dot = name.lastIndexOf('.');
    QString extension = dot > 0 ? name.mid(dot) : QString();
    if (extension.toUtf8().size() > kMaxExtensionBytes) extension.clear();
    const qsizetype room = maxBytes - extension.toUtf8().size() - tag.toUtf8().size();
    QString stem;
    qsizetype bytes = 0;
    for (const char32_t c : name.left(name.size() - extension.size()).toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        bytes += character.toUtf8().size();
        if (bytes > room) break;
        stem += character;
    }
    return stem + tag + extension;
}

// `name` itself when it fits `maxBytes` bytes of UTF-8, else as withTag makes it.
QString fittedWith(const QString& name, qsizetype maxBytes, const QString& tag) {
    if (name.toUtf8().size() <= maxBytes) return name;
    return withTag(name, maxBytes, tag);
}
}  // namespace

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
    return fittedWith(name, maxBytes, QString());
}

QString fittedApart(const QString& name, qsizetype maxBytes) {
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1);
    return fittedWith(name, maxBytes, '~' + QString::fromLatin1(digest.toHex().left(8)));
}

QString numbered(const QString& name, int number, qsizetype maxBytes) {
    return withTag(name, maxBytes, QString("(%1)").arg(number));
}
}  // namespace SafePath
