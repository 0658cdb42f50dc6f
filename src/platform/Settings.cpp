/*
 * Reads each setting from the environment first, then from the ini file in the home directory, and
 * otherwise gives a built-in fallback. Each URL getter falls back to a path under one development
 * host.
 */
#include "platform/Settings.h"

#include <QSettings>

#include "platform/Home.h"

namespace {
const char* kDevHost = "http://127.0.0.1:8080/";
}

namespace Settings {
QString value(const char* name, const QString& fallback) {
    QString env = qEnvironmentVariable(name);
    // An environment variable set to an empty string counts as unset, so the ini file is read
    // instead.
    if (!env.isEmpty()) return env;
    QSettings ini(Home::path() + "/vantiro.ini", QSettings::IniFormat);
    const QString stored = ini.value(QString::fromLatin1(name)).toString();
    // A key that is missing, or that holds an empty string, gives the fallback.
    return stored.isEmpty() ? fallback : stored;
}

QString apiBaseUrl() {
    return value("VANTIRO_API_BASE_URL", QString(kDevHost) + "API/");
}
QString imageBaseUrl() {
    return value("VANTIRO_IMAGE_BASE_URL", QString(kDevHost) + "images/");
}
QString webBaseUrl() {
    return value("VANTIRO_WEB_BASE_URL", QString(kDevHost));
}
QString mapBaseUrl() {
    return value("VANTIRO_MAP_BASE_URL", QString(kDevHost) + "map/");
}
QString storageEndpoint() {
    return value("VANTIRO_STORAGE_ENDPOINT", QString(kDevHost) + "storage/");
}
QString storageBucket() {
    return value("VANTIRO_STORAGE_BUCKET", "tk-image");
}
// With no fallback given, the key id and secret come back empty when neither source sets them.
QString storageKeyId() {
    return value("VANTIRO_STORAGE_KEY_ID");
}
QString storageSecret() {
    return value("VANTIRO_STORAGE_SECRET");
}
}  // namespace Settings
