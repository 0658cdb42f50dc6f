#pragma once
#include <QString>

// The task that the detail screen shows, copied from a market task or a grabbed one.
// Every field is a text except the kind of task.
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
    qint64 orderType = 0;
};
