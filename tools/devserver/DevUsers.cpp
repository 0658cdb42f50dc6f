/*
 * Keeps the demo accounts as a JSON array in the users file through FileStore, which creates it
 * with the demo account when it is missing. Callers load the array, find a user by mobile or id,
 * change it with put, then save the whole array. nextId works from both the highest id in the
 * array and a counter file, so an id once given is not given again.
 */
#include "DevUsers.h"

#include <QCryptographicHash>
#include <algorithm>

#include "DevRoutes.h"
#include "backend/FileStore.h"

namespace DevUsers {
// Hex digest as lower-case Latin-1 text, the same form as the stored "passWord".
QString md5(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

namespace {
constexpr char kUsersFile[] = "users.json";
constexpr char kUserCounterFile[] = "user-counter";
}  // namespace

QJsonArray load(const QString& dataDir) {
    // The lambda gives the array to use when the file holds none yet: the demo account alone, with
    // its password stored as a digest.
    return backend::FileStore(dataDir).readArray(kUsersFile, [] {
        return QJsonArray{QJsonObject{{"userId", kDemoUserId},
                                      {"mobile", kDemoMobile},
                                      {"passWord", md5("vantiro123")},
                                      {"nickName", "演示用户"},
                                      {"authenticationState", "1"},
                                      {"type", "master"}}};
    });
}

bool save(const QString& dataDir, const QJsonArray& users) {
    return backend::FileStore(dataDir).write(kUsersFile, users);
}

std::optional<qint64> nextId(const QString& dataDir, const QJsonArray& users) {
    // Starting at the demo id means an empty array still gives an id past 10001. With ids 10001
    // and 10005 present, the counter is asked for one past 10005.
    qint64 highest = kDemoUserId;
    for (const QJsonValue& user : users)
        highest = std::max(highest, user.toObject().value("userId").toInteger());
    return nextCount(dataDir, kUserCounterFile, highest).value;
}

QJsonObject findByMobile(const QJsonArray& users, const QString& mobile) {
    for (const QJsonValue& user : users)
        if (user.toObject().value("mobile").toString() == mobile) return user.toObject();
    return QJsonObject();
}

QJsonObject findById(const QJsonArray& users, qint64 userId) {
    for (const QJsonValue& user : users)
        if (user.toObject().value("userId").toInteger() == userId) return user.toObject();
    return QJsonObject();
}

QString verificationOf(const QString& dataDir, qint64 userId) {
    // A missing user gives an empty object, whose absent field falls back to "0" (no
    // verification).
    return findById(load(dataDir), userId).value("authenticationState").toString("0");
}

void put(QJsonArray& users, const QJsonObject& user) {
    // A match is replaced in place, so the array keeps its order; a new user goes at the end.
    for (qsizetype i = 0; i < users.size(); ++i)
        if (users.at(i).toObject().value("userId") == user.value("userId")) {
            users.replace(i, user);
            return;
        }
    users.append(user);
}
}  // namespace DevUsers
