#include "DevSessions.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QRandomGenerator>
#include <algorithm>
#include <optional>

#include "DevRoutes.h"
#include "backend/FileStore.h"

namespace {
constexpr int kTokenBytes = 32;
constexpr qsizetype kMaxPerUser = 5;
constexpr qsizetype kMaxSessions = 10000;
constexpr qint64 kLifetimeSeconds = 30LL * 24 * 60 * 60;

struct Session {
    qint64 userId = 0;
    qint64 startedAt = 0;
};

constexpr char kSessionsFile[] = "sessions.json";

struct SessionStore {
    std::optional<backend::FileStore> files;
    // By the SHA-256 digest of the token, in hex.
    QHash<QByteArray, Session> sessions;
    // Told of the users whose sessions were ended, while their owners live.
    QList<QPair<QPointer<QObject>, std::function<void(qint64)>>> endedListeners;

    // Ends the sessions of `userId` but the one of `kept` (a digest), and tells the listeners;
    // false, with every session going on, when the end could not be written.
    bool end(qint64 userId, const QByteArray& kept) {
        QHash<QByteArray, Session> before = sessions;
        sessions.removeIf([&](const auto& entry) {
            return entry.value().userId == userId && entry.key() != kept;
        });
        if (!keep(std::move(before))) return false;
        endedListeners.removeIf([](const auto& listener) { return !listener.first; });
        for (const auto& listener : std::as_const(endedListeners)) listener.second(userId);
        return true;
    }

    // Writes the sessions as they are now; when they could not be written, they go back to
    // `before` (what the file still holds) and it says so.
    bool keep(QHash<QByteArray, Session> before) {
        QJsonObject all;
        for (auto it = sessions.begin(); it != sessions.end(); ++it)
            all.insert(QString::fromLatin1(it.key()),
                       QJsonObject{{"userId", it->userId}, {"startedAt", it->startedAt}});
        if (!files || files->write(kSessionsFile, all)) return true;
        sessions = std::move(before);
        return false;
    }

    bool live(const Session& session, qint64 now) const {
        return session.userId != 0 && now - session.startedAt < kLifetimeSeconds;
    }

    // Ends the oldest sessions of `userId` beyond the newest kMaxPerUser - 1, and the oldest
    // of all beyond kMaxSessions - 1, so that one more fits.
    void makeRoomFor(qint64 userId, qint64 now) {
        sessions.removeIf([&](const auto& entry) { return !live(entry.value(), now); });
        const auto trim = [this](qsizetype keep, auto counts) {
            QList<QPair<qint64, QByteArray>> counted;
            for (auto it = sessions.begin(); it != sessions.end(); ++it)
                if (counts(*it)) counted.append({it->startedAt, it.key()});
            std::sort(counted.begin(), counted.end());
            for (qsizetype i = 0; i + keep < counted.size(); ++i)
                sessions.remove(counted[i].second);
        };
        trim(kMaxPerUser - 1, [userId](const Session& s) { return s.userId == userId; });
        trim(kMaxSessions - 1, [](const Session&) { return true; });
    }
};

SessionStore& store() {
    static SessionStore value;
    return value;
}

// The token of the session cookie in a Cookie header, or an empty one.
QByteArray tokenIn(const QByteArray& cookieHeader) {
    return cookieValueIn(cookieHeader, DevSessions::kCookieName);
}
}  // namespace

namespace DevSessions {
QByteArray digestOf(const QByteArray& token) {
    return QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex();
}

QByteArray randomHex(int bytes) {
    QByteArray random;
    for (int i = 0; i < bytes; ++i) random.append(char(QRandomGenerator::system()->bounded(256)));
    return random.toHex();
}

void open(const QString& dataDir) {
    SessionStore& s = store();
    s.files.emplace(dataDir);
    s.sessions.clear();
    const QJsonObject all = s.files->readObject(kSessionsFile, [] { return QJsonObject(); });
    for (auto it = all.begin(); it != all.end(); ++it) {
        const QJsonObject kept = it.value().toObject();
        s.sessions.insert(it.key().toLatin1(),
                          {kept.value("userId").toInteger(), kept.value("startedAt").toInteger()});
    }
}

std::optional<QByteArray> start(const backend::Request& request, qint64 userId) {
    SessionStore& s = store();
    QHash<QByteArray, Session> before = s.sessions;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const auto handOver = [](const QByteArray& token) {
        return QByteArray(kCookieName) + '=' + token + "; Path=/; HttpOnly; SameSite=Strict";
    };
    const QByteArray carried = tokenIn(request.header("Cookie"));
    if (!carried.isEmpty()) {
        const auto it = s.sessions.find(digestOf(carried));
        if (it != s.sessions.end() && s.live(*it, now) && it->userId == userId) {
            // The same user signing in again (the app does when it comes back to the front)
            // goes on with the session, so that requests under way keep it.
            // Should the renewal not be written, the session goes on as the file keeps it.
            it->startedAt = now;
            s.keep(std::move(before));
            return handOver(carried);
        }
        if (it != s.sessions.end()) s.sessions.erase(it);
    }
    s.makeRoomFor(userId, now);
    const QByteArray token = randomHex(kTokenBytes);
    s.sessions.insert(digestOf(token), {userId, now});
    if (!s.keep(std::move(before))) return std::nullopt;
    return handOver(token);
}

qint64 userOfCookies(const QByteArray& cookieHeader) {
    const QByteArray token = tokenIn(cookieHeader);
    if (token.isEmpty()) return 0;
    const SessionStore& s = store();
    const Session session = s.sessions.value(digestOf(token));
    return s.live(session, QDateTime::currentSecsSinceEpoch()) ? session.userId : 0;
}

bool endOthers(const backend::Request& request, qint64 userId) {
    const QByteArray carried = tokenIn(request.header("Cookie"));
    return store().end(userId, carried.isEmpty() ? QByteArray() : digestOf(carried));
}

bool endAll(qint64 userId) {
    return store().end(userId, QByteArray());
}

void whenEnded(QObject* owner, std::function<void(qint64 userId)> ended) {
    store().endedListeners.append({owner, std::move(ended)});
}
}  // namespace DevSessions

QByteArray cookieValueIn(const QByteArray& cookieHeader, const QByteArray& name) {
    const QByteArray prefix = name + '=';
    for (const QByteArray& part : cookieHeader.split(';')) {
        const QByteArray cookie = part.trimmed();
        if (cookie.startsWith(prefix)) return cookie.mid(prefix.size());
    }
    return QByteArray();
}

qint64 sessionUserOf(const backend::Request& request) {
    return DevSessions::userOfCookies(request.header("Cookie"));
}

qint64 userNamedIn(const backend::Request& request, const char* key) {
    return userNamedIn(request.json, key);
}

qint64 userNamedIn(const QJsonObject& fields, const char* key) {
    const QJsonValue value = fields.value(QLatin1String(key));
    if (value.isDouble()) return value.toInteger();
    bool ok = false;
    const qint64 id = value.toString().trimmed().toLongLong(&ok);
    return ok ? id : 0;
}

bool signedInAs(const backend::Request& request, qint64 userId) {
    return userId != 0 && sessionUserOf(request) == userId;
}

backend::Response notSignedIn() {
    return backend::Response::envelope(1, "请先登录");
}

backend::Response withSession(backend::Response answer, const backend::Request& request,
                              qint64 userId) {
    const std::optional<QByteArray> cookie = DevSessions::start(request, userId);
    if (!cookie) {
        // A server error, which the app takes for a sign-in that did not get through: it
        // keeps the user's password and sign-in, and tries again later.
        backend::Response unkept = backend::Response::envelope(1, "登录失败，请稍后重试");
        unkept.status = 503;
        return unkept;
    }
    answer.headers.append(qMakePair(QByteArray("Set-Cookie"), *cookie));
    return answer;
}

DEV_ROUTES(sessionRoutes) {
    DevSessions::open(ctx.dataDir);
}
