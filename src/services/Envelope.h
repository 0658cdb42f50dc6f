#pragma once
#include <QJsonObject>
#include <QString>

// The back end's answer envelope: "retCode", "retMsg" and "retObj".
namespace Envelope {
// Whether the "%@" text of "retCode" is exactly "0".
bool succeeded(const QJsonObject& answer);
// The "%@" text of "retCode".
QString code(const QJsonObject& answer);
// The "%@" text of "retMsg", for a toast.
QString message(const QJsonObject& answer);
QJsonValue payload(const QJsonObject& answer);
// Whether the back end refused the request for want of a session ("请先登录"): the session it
// handed out has ended (the password was changed or reset elsewhere), or none was handed out.
bool refusedForNoSession(const QJsonObject& answer);
}  // namespace Envelope
