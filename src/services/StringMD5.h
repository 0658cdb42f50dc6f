#pragma once
#include <QString>

namespace stringMD5 {
// Lower-case hex MD5 of the UTF-8 text up to its first zero character; every password is
// sent this way.
QString md5StringWithString(const QString& text);
}  // namespace stringMD5
