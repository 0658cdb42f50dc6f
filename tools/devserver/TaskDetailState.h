#pragma once
#include <QJsonObject>
#include <QString>

// What the task detail's routes keep in the data folder and the market reads.
// The copies of each task that workers hold now, by task id ("pid" -> count).
QJsonObject loadGrabCounts(const QString& dataDir);
// The demo market's task with the id (empty when none); `host` prefixes its pictures.
QJsonObject demoTask(qint64 pid, const QString& host);
