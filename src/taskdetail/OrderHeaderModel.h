#pragma once
#include <QString>

// The task that the detail screen shows, copied from a market task
// (HomeOrderModel::fillOrderHeaderModel) or from one of the worker's cases
// (OrderModel::fillOrderHeaderModel). Every field is a text except the kind of task; tests on
// them are exact text comparisons ("0", "1").
class OrderHeaderModel {
public:
    QString totlecount;
    QString count;
    QString limit;
    QString cpid;
    QString havegrid;
    QString pid;
    QString inside;
    QString pcompid;
    QString isStop;
    QString pname;
    QString skuname;
    QString commdesc;
    QString endtime;
    QString starttime;
    QString cities;
    QString arealist;
    QString compname;
    QString unit;
    QString headportrait;
    QString deadLine;
    QString orderID;
    QString nid;
    // 0 a task offered on the market, 1 a grabbed task.
    qint32 orderType = 0;
};
