#include "platform/HomeLock.h"

#include <QDir>

#include "platform/Home.h"

HomeLock::HomeLock() : file_(Home::path() + "/vantiro.lock") {
    // Held for as long as the holder lives, however long that is.
    file_.setStaleLockTime(0);
    held_ = file_.tryLock(0);
}

QString HomeLock::refusal() const {
    if (held_) return {};
    qint64 pid = 0;
    QString host, application;
    const QString home = QDir::toNativeSeparators(Home::path());
    if (file_.error() == QLockFile::LockFailedError && file_.getLockInfo(&pid, &host, &application))
        return QStringLiteral(
                   "Vantiro is already running on the home %1 (process %2). Use that window, "
                   "or start with another VANTIRO_HOME.")
            .arg(home)
            .arg(pid);
    return QStringLiteral("The home %1 cannot be locked for this process.").arg(home);
}
