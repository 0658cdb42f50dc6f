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
}  // namespace Envelope
