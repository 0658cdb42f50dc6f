#pragma once
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>

// The demo world's accounts, kept in users.json of the data folder (made with the demo
// account on first use). Passwords are kept as the MD5 digest the app sends; each user may
// carry its role ("type", "compId") and the answers of the registration wizard.
namespace DevUsers {
constexpr qint64 kDemoUserId = 10001;
constexpr char kDemoMobile[] = "13800138000";

QString md5(const QString& text);
QJsonArray load(const QString& dataDir);
// False when the store could not be written.
bool save(const QString& dataDir, const QJsonArray& users);
// A new user's id, never given before: past every id of `users` and past the data folder's
// counter (user-counter), which keeps it before it is given. None when no id is left or the
// counter could not be written.
std::optional<qint64> nextId(const QString& dataDir, const QJsonArray& users);
// The user with the mobile number (or the id), or an empty object.
QJsonObject findByMobile(const QJsonArray& users, const QString& mobile);
QJsonObject findById(const QJsonArray& users, qint64 userId);
// The state of the user's real-name verification ("authenticationState": "0" none, "1"
// passed, "2" refused, "3" under review), the one every route answers.
QString verificationOf(const QString& dataDir, qint64 userId);
// Replaces the user with the same "userId", or appends it.
void put(QJsonArray& users, const QJsonObject& user);
}  // namespace DevUsers
