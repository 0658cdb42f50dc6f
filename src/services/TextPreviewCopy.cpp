/*
 * Decides whether a file is shown as it is or through a UTF-16 copy: a ".txt" name is read,
 * decoded as UTF-8 or else GB18030, and written with a byte-order mark under the copy folder.
 * Every failure along the way returns the original path.
 */
#include "services/TextPreviewCopy.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include "platform/SafePath.h"

namespace TextPreviewCopy {
bool isTextFileName(const QString& fileName) {
    // "notes.txt" gives "txt", which becomes "TXT"; "notes" has no dot, so the whole name is
    // compared.
    return fileName.section('.', -1).toUpper() == QLatin1String("TXT");
}

std::optional<QString> decode(const QByteArray& bytes) {
    // A stateless decoder keeps no bytes between calls, and hasError() then tells whether this
    // whole buffer was valid UTF-8.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        const qsizetype nul = text.indexOf(QChar(0));
        return nul < 0 ? text : text.left(nul);
    }
    // isValid() is false when Qt has no GB18030 codec available, and then the text is not decoded
    // at all.
    QStringDecoder gb18030("GB18030", QStringConverter::Flag::Stateless);
    if (gb18030.isValid()) {
        const QString fallback = gb18030.decode(bytes);
        if (!gb18030.hasError()) return fallback;
    }
    return std::nullopt;
}

QString fileToShow(const QString& path, const QString& fileName, const QString& copyFolder) {
    if (!isTextFileName(fileName)) return path;
    QFile original(path);
    if (!original.open(QIODevice::ReadOnly)) return path;
    const std::optional<QString> text = decode(original.readAll());
    if (!text) return path;

    QDir().mkpath(copyFolder);
    QString copy = SafePath::inside(copyFolder, fileName);
    QStringEncoder utf16(QStringConverter::Utf16, QStringConverter::Flag::WriteBom);
    const QByteArray bytes = utf16.encode(*text);
    QSaveFile file(copy);
    // SafePath::inside may return an empty path, and that also falls back to the original.
    // QSaveFile replaces the copy only on commit(), so a short write leaves no half-written copy.
    if (copy.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
        !file.commit())
        return path;
    return copy;
}
}  // namespace TextPreviewCopy
