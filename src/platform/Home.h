#pragma once
#include <QString>

// The app's home folder: $VANTIRO_HOME, else the platform's app-data location.
// Documents/, Library/Caches/ and Library/Preferences/ live under it. The home and these
// folders are owner-only.
namespace Home {
QString path();
QString documents();
QString caches();
QString preferences();
// Files and folders the process makes from now on are owner-only (its umask).
void restrictNewFiles();
// Points the home at another folder (tests use a fresh one each).
void setPath(const QString& path);
}  // namespace Home
