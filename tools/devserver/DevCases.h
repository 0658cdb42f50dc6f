#pragma once
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The workers' cases, kept in cases.json of the data folder, newest first: each with its worker
// ("userId"; the demo worker when missing), its list "type" (1 to do, 2 in review, 3 done,
// 4 failed) and its node "NId". The store is seeded with the demo worker's cases in every list
// and state on first use, whichever route reads or writes it first.
namespace DevCases {
// The one format of the case times ("deadLine", "subTime", "completeTime").
inline constexpr char kTimeFormat[] = "yyyy/MM/dd HH:mm:ss";

QJsonArray load(const QString& dataDir);
// False when the store could not be written.
bool save(const QString& dataDir, const QJsonArray& cases);
// Puts `entry` in place of the case at `index` and moves it first: a case that is new or
// changes its list comes first in the list, as the newest.
void moveToFront(QJsonArray& cases, qsizetype index, const QJsonObject& entry);
// The instance id of a case as text, whether the store keeps it as text or as a number.
QString idOf(const QJsonObject& entry);
// The worker who holds the case (the seeded ones are the demo worker's).
qint64 ownerOf(const QJsonObject& entry);
// The index of the case with the instance id, or -1.
qsizetype find(const QJsonArray& cases, const QString& instanceId);
// The index of the case with the instance id when `userId` holds it, or -1.
qsizetype findOwn(const QJsonArray& cases, const QString& instanceId, qint64 userId);
// A new instance id, never given before: a counter kept in the data folder (case-counter),
// past every id in the store; empty when no id is left.
QString nextInstanceId(const QString& dataDir);
}  // namespace DevCases
