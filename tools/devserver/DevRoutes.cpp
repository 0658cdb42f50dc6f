#include "DevRoutes.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <limits>
#include <vector>

#include "DevDevices.h"
#include "backend/FileStore.h"

namespace {
// Wrong passwords in a row that cost no wait, and the first and longest wait after them.
struct WaitRule {
    int freeWrong;
    qint64 firstWaitSeconds;
    qint64 longestWaitSeconds;
};
// A client trying a number.
constexpr WaitRule kPerClient{5, 30, 15 * 60};
// A number, whichever unknown clients try it: more tries free, and shorter waits, so that
// its owner gets through after a wait however many clients guess.
constexpr WaitRule kPerNumber{20, 5, 60};
// A device that signed in to the number before (DevDevices): as a client.
constexpr WaitRule kPerDevice = kPerClient;
// Keys counted at most; the ones whose last wrong try is oldest make room.
constexpr qsizetype kMaxCounted = 10000;

// The wrong passwords in a row per key, each key waiting by the rule after them.
class WrongPasswords {
public:
    explicit WrongPasswords(WaitRule rule) : rule_(rule) {}

    bool waits(const QString& key, qint64 now) const {
        const Count count = counts_.value(key);
        if (count.inARow < rule_.freeWrong) return false;
        const int doublings = std::min(count.inARow - rule_.freeWrong, 10);
        const qint64 wait = std::min(rule_.firstWaitSeconds << doublings, rule_.longestWaitSeconds);
        return now - count.lastAt < wait;
    }

    void wrong(const QString& key, qint64 now) {
        if (!counts_.contains(key) && counts_.size() >= kMaxCounted) {
            auto oldest = counts_.begin();
            for (auto it = counts_.begin(); it != counts_.end(); ++it)
                if (it->lastAt < oldest->lastAt) oldest = it;
            counts_.erase(oldest);
        }
        Count& count = counts_[key];
        ++count.inARow;
        count.lastAt = now;
    }

    void right(const QString& key) { counts_.remove(key); }

    // Starts every count of the number anew: its own, and each client's or device's of it.
    void rightForNumber(const QString& mobile) {
        const QString ofNumber = '\n' + mobile;
        counts_.removeIf([&](const auto& count) {
            return count.key() == mobile || count.key().endsWith(ofNumber);
        });
    }

private:
    struct Count {
        int inARow = 0;
        qint64 lastAt = 0;
    };
    WaitRule rule_;
    QHash<QString, Count> counts_;
};

// By client and number ("<address>\n<number>"), and by number; only registered numbers are
// counted.
WrongPasswords& perClient() {
    static WrongPasswords value(kPerClient);
    return value;
}
WrongPasswords& perNumber() {
    static WrongPasswords value(kPerNumber);
    return value;
}
// By device ("<device id>\n<number>").
WrongPasswords& perDevice() {
    static WrongPasswords value(kPerDevice);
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

QString clientAndNumber(const backend::Request& request, const QString& mobile) {
    return QString::fromLatin1(request.header("X-Real-IP")) + '\n' + mobile;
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
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (const std::optional<QByteArray> device = DevDevices::deviceOf(request, mobile))
        return perDevice().waits(*device + '\n' + mobile, now);
    return perClient().waits(clientAndNumber(request, mobile), now) ||
           perNumber().waits(mobile, now);
}

void passwordWrong(const backend::Request& request, const QString& mobile) {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (const std::optional<QByteArray> device = DevDevices::deviceOf(request, mobile)) {
        perDevice().wrong(*device + '\n' + mobile, now);
        return;
    }
    perClient().wrong(clientAndNumber(request, mobile), now);
    perNumber().wrong(mobile, now);
}

// A device's right password starts its own count anew, not the unknown clients' of the
// number (the owner's app signs in whenever it comes to the front).
void passwordRight(const backend::Request& request, const QString& mobile) {
    if (const std::optional<QByteArray> device = DevDevices::deviceOf(request, mobile)) {
        perDevice().right(*device + '\n' + mobile);
        return;
    }
    perClient().right(clientAndNumber(request, mobile));
    perNumber().right(mobile);
}

void passwordReset(const QString& mobile) {
    perClient().rightForNumber(mobile);
    perNumber().rightForNumber(mobile);
    perDevice().rightForNumber(mobile);
}

Count nextCount(const QString& dataDir, const QString& name, qint64 atLeast) {
    const backend::FileStore files(dataDir);
    const backend::FileStore::Contents stored = files.read(
        name, [](const QByteArray& bytes) { return countIn(bytes).has_value(); },
        QByteArray::number(atLeast));
    const qint64 last = std::max(atLeast, countIn(stored.bytes).value_or(0));
    if (last == std::numeric_limits<qint64>::max()) return {std::nullopt, true};
    const qint64 next = last + 1;
    if (!files.write(name, QByteArray::number(next))) return {};
    return {next};
}
