#include "DevRoutes.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <limits>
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

// The value a counter file holds: decimal digits alone, as many as a qint64 takes.
std::optional<qint64> storedCount(const QString& path) {
    constexpr qint64 kMaxDigits = 19;
    QFile stored(path);
    if (!stored.open(QIODevice::ReadOnly) || stored.size() > kMaxDigits + 2) return std::nullopt;
    const QByteArray text = stored.readAll().trimmed();
    const bool digits = !text.isEmpty() && std::all_of(text.begin(), text.end(),
                                                       [](char c) { return c >= '0' && c <= '9'; });
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!digits || !ok) return std::nullopt;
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

std::optional<qint64> nextCount(const QString& path, qint64 atLeast) {
    const qint64 last = std::max(atLeast, storedCount(path).value_or(0));
    if (last == std::numeric_limits<qint64>::max()) return std::nullopt;
    const qint64 next = last + 1;
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QByteArray::number(next));
        file.commit();
    }
    return next;
}
