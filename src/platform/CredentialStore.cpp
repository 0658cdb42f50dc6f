/*
 * Keeps one text value in a file named credential under the preferences directory: reading trims
 * it, a missing or unreadable file reads as empty, and storing an empty value deletes the file
 * instead of writing it.
 */
#include "platform/CredentialStore.h"

#include <QFile>

#include "platform/Home.h"
#include "platform/WholeFile.h"

namespace {
QString storePath() {
    return Home::preferences() + "/credential";
}
}  // namespace

namespace CredentialStore {
QString passwordDigest() {
    QFile file(storePath());
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll()).trimmed();
}

void setPasswordDigest(const QString& digest) {
    if (digest.isEmpty()) {
        clear();
        return;
    }
    // The owner-only permissions are set on the path again only when the write reports success.
    if (writeWholeFile(storePath(), digest.toUtf8(),
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        QFile::setPermissions(storePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void clear() {
    QFile::remove(storePath());
}
}  // namespace CredentialStore
