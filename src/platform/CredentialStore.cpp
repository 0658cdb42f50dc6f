#include "platform/CredentialStore.h"

#include <QFile>
#include <QSaveFile>

#include "platform/Home.h"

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
    QSaveFile file(storePath());
    if (!file.open(QIODevice::WriteOnly)) return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(digest.toUtf8());
    file.commit();
    QFile::setPermissions(storePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void clear() {
    QFile::remove(storePath());
}
}  // namespace CredentialStore
