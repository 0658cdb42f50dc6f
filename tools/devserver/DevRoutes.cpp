#include "DevRoutes.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <vector>

namespace {
constexpr int kMaxWrongPasswords = 5;
constexpr qint64 kShutSeconds = 15 * 60;

QSet<qint64>& signedIn() {
    static QSet<qint64> value;
    return value;
}

struct WrongPasswords {
    int inARow = 0;
    qint64 lastAt = 0;
};

// By number; only registered numbers are counted, so no more entries than users.
QHash<QString, WrongPasswords>& wrongPasswords() {
    static QHash<QString, WrongPasswords> value;
    return value;
}

std::vector<RouteInstaller>& installers() {
    static std::vector<RouteInstaller> value;
    return value;
}
}  // namespace

bool registerRoutes(RouteInstaller installer) {
    installers().push_back(installer);
    return true;
}

void installAllRoutes(DevContext& context) {
    for (RouteInstaller installer : installers()) installer(context);
}

void markSignedIn(qint64 userId) {
    signedIn().insert(userId);
}

bool hasSignedIn(qint64 userId) {
    return signedIn().contains(userId);
}

bool passwordShut(const QString& mobile) {
    const WrongPasswords count = wrongPasswords().value(mobile);
    return count.inARow >= kMaxWrongPasswords &&
           QDateTime::currentSecsSinceEpoch() - count.lastAt < kShutSeconds;
}

void passwordWrong(const QString& mobile) {
    WrongPasswords& count = wrongPasswords()[mobile];
    if (count.inARow >= kMaxWrongPasswords) count.inARow = 0;  // the shut time has passed
    ++count.inARow;
    count.lastAt = QDateTime::currentSecsSinceEpoch();
}

void passwordRight(const QString& mobile) {
    wrongPasswords().remove(mobile);
}

qint64 nextCount(const QString& path, qint64 atLeast) {
    qint64 last = atLeast;
    QFile stored(path);
    if (stored.open(QIODevice::ReadOnly))
        last = std::max(last, stored.readAll().trimmed().toLongLong());
    const qint64 next = last + 1;
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QByteArray::number(next));
        file.commit();
    }
    return next;
}
