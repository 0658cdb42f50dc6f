#pragma once
#include <QString>

// Names from the server or the user made safe to join to a folder.
namespace SafePath {
// `name` as one path component: "/", "\" and NUL become "_", and a name that is empty,
// "." or ".." becomes "_". Everything else (blanks, Chinese text) stays as it is.
QString component(const QString& name);
// folder + "/" + component(name), or an empty text when the result would not lie
// directly inside `folder`.
QString inside(const QString& folder, const QString& name);
// `name` cut to at most `maxBytes` bytes of UTF-8 between whole characters, keeping its
// extension (the part from the last "." when that is short); `name` itself when it fits.
QString fitted(const QString& name, qsizetype maxBytes);
// As fitted, but a name that had to be cut also takes "~" and eight hexadecimal digits
// drawn from the whole name before its extension: long names that share their start stay
// apart, and the same name is always fitted the same way.
QString fittedApart(const QString& name, qsizetype maxBytes);
}  // namespace SafePath
