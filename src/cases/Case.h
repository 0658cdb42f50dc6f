#pragma once
#include <QJsonObject>
#include <QString>

// A task and the worker's case of it, one name per field: what the task detail shows and what
// the work-order form, its result screen and "再干一单" hand on to each other. A market task
// fills it by HomeOrderModel::fillOrderHeaderModel, a case list entry by
// OrderModel::fillOrderHeaderModel, a grab's answer by takeGrabAnswer. Every field is a text
// except the kind of task; tests on them are exact text comparisons ("0", "1").
struct Case {
    QString totlecount;  // copies in all
    QString count;       // copies still open; "0" is sold out
    QString limit;       // days to carry it out
    QString cpid;        // the employer's publication of the task
    QString havegrid;    // "0": no business-circle grid
    QString pid;         // the task
    QString inside;      // "0": outside the promotion range
    QString pcompid;     // the publishing team or company
    QString isStop;      // "1": the task is paused
    QString pname;
    QString skuname;
    QString commdesc;
    QString endtime;
    QString starttime;
    QString cities;    // map-service city codes, comma-separated
    QString arealist;  // city codes where the task may be promoted; "0" is the whole country
    QString compname;
    QString unit;
    QString headportrait;
    QString deadLine;  // "yyyy/MM/dd HH:mm:ss"; empty or holding "null" means none
    QString orderID;   // the instance id of the worker's case
    QString nid;       // the case's workflow node; empty while not known
    // 0 a task offered on the market, 1 a grabbed task.
    qint32 orderType = 0;

    // The instance id of the case that a grab answered ("instanceId": a text as it is, a
    // number as its text); empty (no case) for a missing, null or otherwise typed value.
    static QString grabbedInstanceId(const QJsonObject& result);
    // The new case of the same task that "再干一单" grabbed, in progress (node "2").
    Case onceMore(const QString& instanceId) const;
};
