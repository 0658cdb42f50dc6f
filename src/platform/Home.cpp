#include "platform/Home.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString& overridden() {
    static QString value;
    return value;
}

QString ensured(const QString& dir) {
    QDir().mkpath(dir);
    return dir;
}
}  // namespace

namespace Home {
QString path() {
    if (!overridden().isEmpty()) return ensured(overridden());
    const QString env = qEnvironmentVariable("VANTIRO_HOME");
    if (!env.isEmpty()) return ensured(env);
    return ensured(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}
QString documents() { return ensured(path() + "/Documents"); }
QString caches() { return ensured(path() + "/Library/Caches"); }
QString preferences() { return ensured(path() + "/Library/Preferences"); }
void setPath(const QString& p) { overridden() = p; }
}  // namespace Home
