#pragma once
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>

#include "DevRoutes.h"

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
// changes its list comes first in the list, as the newest. Its "lastModifyTime" is now.
void moveToFront(QJsonArray& cases, qsizetype index, QJsonObject entry);
// Puts a new case first, last modified now.
void addFirst(QJsonArray& cases, QJsonObject entry);
// What a case holds of the task it was grabbed from (a task as the market lists it): its ids,
// name, team, commission ("comm" in fen, "commDes" in yuan), unit, range and state.
QJsonObject ofTask(const QJsonObject& task);
// Fen of a yuan amount written as a decimal text ("8", "9.5", "12.30"); none for another text.
std::optional<qint64> fenOf(const QString& yuan);
// The tasks the demo worker's seeded cases were grabbed from. The market offers them no more
// (every copy was taken), so they never stand in the way of a grab of its own tasks; their
// pages open as the market's tasks do, under the name, range and state their cases show.
struct SeededTask {
    QString name;
    bool inside = true;
    bool stopped = false;
};
// The seeded task with the id; none for any other id (the market's own among them).
std::optional<SeededTask> seededTask(qint64 pid);
// The instance id of a case as text, whether the store keeps it as text or as a number.
QString idOf(const QJsonObject& entry);
// The worker who holds the case (the seeded ones are the demo worker's).
qint64 ownerOf(const QJsonObject& entry);
// The index of the case with the instance id, or -1.
qsizetype find(const QJsonArray& cases, const QString& instanceId);
// The index of the case with the instance id when `userId` holds it, or -1.
qsizetype findOwn(const QJsonArray& cases, const QString& instanceId, qint64 userId);
// A new instance id, never given before: a counter kept in the data folder (case-counter),
// past every id in the store (see nextCount()).
Count nextInstanceId(const QString& dataDir);
}  // namespace DevCases
