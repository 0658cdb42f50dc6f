#pragma once
#include <QJsonObject>
#include <QString>

#include "services/RootModel.h"

// One record of the bill, frozen and under-review lists, as the back end sends it; every
// field is text (numbers become their decimal text, null leaves a field empty).
class MoneyListModel : public RootModel {
public:
    QString CompleteDate;
    QString busiName;
    QString caseNbr;
    QString UserName;
    QString TelephoneNo;
    QString OrderID;
    QString subTime;  // "2017-03-01 10:20:30"
    QString money;    // amount in fen
    QString type;     // source of the amount, as display text
    QString happenTime;

    static MoneyListModel moneyListWithDictionary(const QJsonObject& dictionary);

protected:
    const QList<Field>& fields() const override;
};
