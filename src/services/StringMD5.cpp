#include "services/StringMD5.h"

#include <QCryptographicHash>

namespace stringMD5 {
QString md5StringWithString(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}
}  // namespace stringMD5
