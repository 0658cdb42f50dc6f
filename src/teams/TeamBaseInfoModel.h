#pragma once
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include "services/RootModel.h"

// A team's profile, as the "retObj" of "Comp/getCompInfo" sends it.
class TeamBaseInfoModel : public RootModel {
public:
    QString compName;
    QString userName;  // the team's creator
    QString createTime;
    QJsonValue goodatList;  // objects, each with the "title" of one speciality
    QJsonValue cityList;    // texts of the cities the team serves

    // The "title" of each speciality, in order; elements without one are left out.
    QStringList goodatTitles() const;
    // The texts of the cities, in order; elements that are no text are left out.
    QStringList cityNames() const;

protected:
    const QList<Field>& fields() const override;
};
