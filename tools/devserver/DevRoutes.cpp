#include "DevRoutes.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <limits>
#include <vector>

#include "backend/FileStore.h"

namespace {
constexpr int kFreeWrongPasswords = 5;
constexpr qint64 kFirstWaitSeconds = 30;
constexpr qint64 kLongestWaitSeconds = 15 * 60;
// Clients and numbers counted at most; the ones whose last wrong try is oldest make room.
constexpr qsizetype kMaxCounted = 10000;

struct WrongPasswords {
    int inARow = 0;
    qint64 lastAt = 0;
};

// By client and number ("<address>\n<number>"); only registered numbers are counted.
QHash<QString, WrongPasswords>& wrongPasswords() {
    static QHash<QString, WrongPasswords> value;
    return value;
}

// The value of a counter file's text: decimal digits alone, as many as a qint64 takes.
std::optional<qint64> countIn(const QByteArray& stored) {
    constexpr qint64 kMaxDigits = 19;
    if (stored.size() > kMaxDigits + 2) return std::nullopt;
    const QByteArray text = stored.trimmed();
    const bool digits = !text.isEmpty() && std::all_of(text.begin(), text.end(),
                                                       [](char c) { return c >= '0' && c <= '9'; });
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!digits || !ok) return std::nullopt;
    return value;
}

QString counted(const backend::Request& request, const QString& mobile) {
    return QString::fromLatin1(request.header("X-Real-IP")) + '\n' + mobile;
}

// How long after its last wrong try the client may try the number again.
qint64 waitSeconds(const WrongPasswords& count) {
    if (count.inARow < kFreeWrongPasswords) return 0;
    const int doublings = std::min(count.inARow - kFreeWrongPasswords, 5);
    return std::min(kFirstWaitSeconds << doublings, kLongestWaitSeconds);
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

bool passwordWaits(const backend::Request& request, const QString& mobile) {
    const WrongPasswords count = wrongPasswords().value(counted(request, mobile));
    return QDateTime::currentSecsSinceEpoch() - count.lastAt < waitSeconds(count);
}

void passwordWrong(const backend::Request& request, const QString& mobile) {
    QHash<QString, WrongPasswords>& all = wrongPasswords();
    const QString key = counted(request, mobile);
    if (!all.contains(key) && all.size() >= kMaxCounted) {
        auto oldest = all.begin();
        for (auto it = all.begin(); it != all.end(); ++it)
            if (it->lastAt < oldest->lastAt) oldest = it;
        all.erase(oldest);
    }
    WrongPasswords& count = all[key];
    ++count.inARow;
    count.lastAt = QDateTime::currentSecsSinceEpoch();
}

void passwordRight(const backend::Request& request, const QString& mobile) {
    wrongPasswords().remove(counted(request, mobile));
}

std::optional<qint64> nextCount(const QString& dataDir, const QString& name, qint64 atLeast) {
    const backend::FileStore files(dataDir);
    const backend::FileStore::Contents stored =
        files.read(name, [](const QByteArray& bytes) { return countIn(bytes).has_value(); });
    const qint64 last = std::max(atLeast, countIn(stored.bytes).value_or(0));
    if (last == std::numeric_limits<qint64>::max()) return std::nullopt;
    const qint64 next = last + 1;
    files.write(name, QByteArray::number(next));
    return next;
}
