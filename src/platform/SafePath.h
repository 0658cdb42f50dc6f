#pragma once
#include <QString>

// Names from the server or the user made safe to join to a folder.
namespace SafePath {
// The longest name, in bytes of UTF-8, of a file written through a temporary file beside it
// ("<name>.XXXXXX"): the file system's 255, less the temporary file's suffix.
constexpr qsizetype kMaxWrittenNameBytes = 255 - 7;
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
// `name` with "(number)" before its extension ("报价单.pdf" gives "报价单(1).pdf"), its start
// cut between whole characters where the whole would pass `maxBytes` bytes of UTF-8.
QString numbered(const QString& name, int number, qsizetype maxBytes);
}  // namespace SafePath
