#pragma once
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include "services/RootModel.h"

// A team's profile, as the "retObj" of "Comp/getCompInfo" sends it: the header of the team
// page and the team card of an invitation message.
class TeamBaseInfoModel : public RootModel {
public:
    QString userPhone;      // the creator's phone number
    QString hreadPortrait;  // full address of the team's picture
    QString userName;       // the team's creator
    QString compName;
    QString createTime;  // the date, a space, the time
    QString compID;
    QJsonValue goodatList;  // objects, each with the "title" and "percent" of one speciality
    QJsonValue cityList;    // texts of the cities the team serves
    bool isCer = false;     // set by the team page after filling

    // The "title" of each speciality, in order; elements without one are left out.
    QStringList goodatTitles() const;
    // The texts of the cities, in order; elements that are no text are left out.
    QStringList cityNames() const;

protected:
    const QList<Field>& fields() const override;
};
