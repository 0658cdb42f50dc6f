#include "platform/HomeLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cerrno>

namespace {
// Why the home `shown` could not be locked, errno telling the system's reason.
QString notLocked(const QString& shown) {
    return QStringLiteral("无法锁定数据目录 %1：%2。").arg(shown, qt_error_string(errno));
}
}  // namespace

HomeLock::HomeLock(const QString& home) {
    const QString shown = QDir::toNativeSeparators(home);
    const QByteArray path = QFile::encodeName(home + '/' + kFileName);
    // Making the file writes no byte, and the lock none either. The descriptor is not handed
    // to programs the app starts.
    descriptor_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor_ < 0) {
        // No lock can be had on a home that cannot even hold an empty file (a read-only
        // folder, one of another user, no room left for a new entry): without it two
        // processes could share its stores, so the start is refused with the reason.
        refusal_ = notLocked(shown);
        return;
    }
    int locked = 0;
    do {
        locked = ::flock(descriptor_, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0) return;
    refusal_ = errno == EWOULDBLOCK
                   ? QStringLiteral("%1已在运行，正在使用数据目录 %2。请使用已打开的%1窗口。")
                         .arg(QGuiApplication::applicationDisplayName(), shown)
                   : notLocked(shown);
    ::close(descriptor_);
    descriptor_ = -1;
}

HomeLock::~HomeLock() {
    // Closing the file drops the lock.
    if (descriptor_ >= 0) ::close(descriptor_);
}
