#pragma once
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "services/LazyModelList.h"
#include "services/RootModel.h"

struct Case;

// One task offered on the market: an element of the answer of "MobileBusi/recommendList".
// Numbers that arrive as text take their leading integer; a missing or mistyped number
// stays 0 and a missing or null text stays empty. The numbers the task came without (absent
// or null) are remembered: the detail's model reads them as "(null)", a text that equals no
// code.
class HomeOrderModel : public RootModel {
public:
    qint64 totlecount = 0;  // copies of the task in all
    qint64 readcount = 0;
    qint64 pcompid = 0;  // the publishing team
    qint64 cpid = 0;     // the task's publication
    qint64 count = 0;    // copies still open
    qint64 pid = 0;      // the task
    qint64 inside = 0;   // 0 when the user is outside the promotion range
    qint64 limit = 0;    // days to carry it out, from grabbing
    qint64 havegrid = 0;
    qint64 isStop = 0;  // 1 while the task is paused
    QString cities;     // map-service city codes, comma-separated
    QString pname;
    QString Title;
    QString endtime;  // "2017-04-30"
    QString commdesc;
    QString starttime;
    QString skuname;
    QString arealist;  // city codes where the task may be promoted; "0" is the whole country
    QString Col3;
    QString headportrait;  // the publishing team's picture
    QString logo;
    QString sku;
    QString compname;
    QString unit;

    static HomeOrderModel homeOrderModelWithDictionary(const QJsonObject& dictionary);

    // Copies the task into the detail screen's model: the numbers as their "%@" text, the
    // texts as they are; the model's own fields (deadline, order id, node) stay untouched.
    void fillOrderHeaderModel(Case& header) const;

protected:
    const QList<Field>& fields() const override;

private:
    // The keys of the number fields that the task came without.
    QStringList missingNumbers_;
};

// The tasks of a market list answer; a task's model is made when its row is first shown.
using HomeOrderList = LazyModelList<HomeOrderModel, &HomeOrderModel::homeOrderModelWithDictionary>;
