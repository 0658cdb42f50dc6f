#pragma once
#include <QString>

// Configuration: <home>/vantiro.ini, overridden by environment variables of the same name.
namespace Settings {
// The value of `name` (e.g. "VANTIRO_API_BASE_URL"), or `fallback` when neither the
// environment nor the ini file sets it.
QString value(const char* name, const QString& fallback = {});

QString apiBaseUrl();    // ends in "API/"
QString imageBaseUrl();  // prefix of the back end's image paths
QString webBaseUrl();    // the service's web host (help pages, colour-egg page)
QString mapBaseUrl();    // the map service (reverse geocoding); ends in "/"
QString storageEndpoint();
QString storageBucket();
QString storageKeyId();
QString storageSecret();
}  // namespace Settings
