#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// Plain-text files in UTF-8 or GB18030 shown through a converted copy in UTF-16 with a
// byte-order mark, which every viewer reads right. The stored file itself is never written.
namespace TextPreviewCopy {
// Whether `fileName` names a text file: the text after its last "." (the whole name when
// it has none), upper-cased, is "TXT".
bool isTextFileName(const QString& fileName);
// The bytes as text: UTF-8 up to its first NUL when they are valid UTF-8, else GB18030 when
// they are valid GB18030, else nothing.
std::optional<QString> decode(const QByteArray& bytes);
// The file to show for `path`: for a text file that decodes, a fresh copy in UTF-16 with a
// byte-order mark under `copyFolder`; else `path` itself.
QString fileToShow(const QString& path, const QString& fileName, const QString& copyFolder);
}  // namespace TextPreviewCopy
