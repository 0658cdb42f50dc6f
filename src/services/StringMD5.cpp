#include "services/StringMD5.h"

#include <QCryptographicHash>

namespace stringMD5 {
QString md5StringWithString(const QString& text) {
    // The text ends at its first zero character, as a C string would.
    const QString hashed = text.left(text.indexOf(QChar(0)));
    return QString::fromLatin1(
        QCryptographicHash::hash(hashed.toUtf8(), QCryptographicHash::Md5).toHex());
}
}  // namespace stringMD5
