#pragma once
#include <QJsonObject>
#include <QString>

// What both role checks do with the back end's answer to "User/checkIdentity".
namespace RoleAnswer {
// Stores "type" of `retObj` under "type" ("no" becomes "NO"), and for "compB" also its
// "compId" under "compId", then writes the defaults to disk. A type that is missing or not
// a text removes the stored one. Returns the stored type.
QString store(const QJsonValue& retObj);
// The toast of a refused answer: its "retMsg" for 1.0 s, when it has one.
void showRefusal(const QJsonObject& answer);
// The number that the request carries as "userID": the stored user id's integer value.
qint64 storedUserId();
}  // namespace RoleAnswer
