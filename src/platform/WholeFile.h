#pragma once
#include <QByteArray>
#include <QFileDevice>
#include <QString>

// Replaces the file at `path` with `bytes`, or leaves it as it was: the bytes go to a
// temporary file unbuffered, so a full disk shows as a short write before the temporary file
// is renamed over the old one (a buffered write's last flush can fail inside the commit, which
// then renames the torn file all the same). The new file gets `permissions` when given.
// False, and the file untouched, when any step failed.
bool writeWholeFile(const QString& path, const QByteArray& bytes,
                    QFileDevice::Permissions permissions = {});
