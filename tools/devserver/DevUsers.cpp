#include "DevUsers.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

namespace DevUsers {
QString md5(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QJsonArray load(const QString& dataDir) {
    QFile file(dataDir + "/users.json");
    if (file.open(QIODevice::ReadOnly)) {
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
        if (document.isArray()) return document.array();
    }
    const QJsonArray users{QJsonObject{{"userId", kDemoUserId},
                                       {"mobile", "13800138000"},
                                       {"passWord", md5("vantiro123")},
                                       {"nickName", "演示用户"},
                                       {"authenticationState", "1"},
                                       {"type", "master"}}};
    save(dataDir, users);
    return users;
}

bool save(const QString& dataDir, const QJsonArray& users) {
    QSaveFile file(dataDir + "/users.json");
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(QJsonDocument(users).toJson());
    return file.commit();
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
    return findById(load(dataDir), userId).value("authenticationState").toString("0");
}

void put(QJsonArray& users, const QJsonObject& user) {
    for (qsizetype i = 0; i < users.size(); ++i)
        if (users.at(i).toObject().value("userId") == user.value("userId")) {
            users.replace(i, user);
            return;
        }
    users.append(user);
}
}  // namespace DevUsers
