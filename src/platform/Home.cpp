/*
 * Resolves the home folder from setPath first, then $VANTIRO_HOME, then the platform's app-data
 * location. On every lookup it creates that folder and the asked-for subfolder with owner-only
 * permissions.
 */
#include "platform/Home.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {
// A function-local static, so the override starts empty and is shared by every call of root and
// setPath.
QString& overridden() {
    static QString value;
    return value;
}

// Makes the folder when missing, owner-only (also when an earlier run made it wider).
QString ensured(const QString& dir) {
    QDir().mkpath(dir);
    QFile::setPermissions(dir,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return dir;
}

QString root() {
    if (!overridden().isEmpty()) return overridden();
    QString env = qEnvironmentVariable("VANTIRO_HOME");
    if (!env.isEmpty()) return env;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}
}  // namespace

namespace Home {
QString path() {
    return ensured(root());
}
QString documents() {
    return ensured(path() + "/Documents");
}
QString caches() {
    // Library is made first so it gets owner-only permissions too; mkpath on the deeper path alone
    // would leave it with the default ones.
    ensured(path() + "/Library");
    return ensured(path() + "/Library/Caches");
}
QString preferences() {
    ensured(path() + "/Library");
    return ensured(path() + "/Library/Preferences");
}
void restrictNewFiles() {
    ::umask(077);
}
void setPath(const QString& p) {
    overridden() = p;
}
}  // namespace Home
