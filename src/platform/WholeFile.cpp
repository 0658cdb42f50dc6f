/*
 * Writes a whole file through QSaveFile, which writes to a temporary file and renames it over
 * `path` only on commit; any earlier failure returns false, uncommitted.
 */
#include "platform/WholeFile.h"

#include <QSaveFile>

bool writeWholeFile(const QString& path, const QByteArray& bytes,
                    QFileDevice::Permissions permissions) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    if (permissions && !file.setPermissions(permissions)) return false;
    // Left uncommitted, the temporary file is removed with `file`.
    if (file.write(bytes) != bytes.size() || file.error() != QFileDevice::NoError) return false;
    return file.commit();
}
