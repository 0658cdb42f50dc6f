#pragma once
#include <QString>

// The app's home folder: $VANTIRO_HOME, else the platform's app-data location.
// Documents/, Library/Caches/ and Library/Preferences/ live under it.
namespace Home {
QString path();
QString documents();
QString caches();
QString preferences();
// Points the home at another folder (tests use a fresh one each).
void setPath(const QString& path);
}  // namespace Home
