#pragma once
#include <QJsonObject>
#include <QString>

#include "services/RootModel.h"

// One team as the lists of teams send it: the user's own teams and the search results.
class TeamListModel : public RootModel {
public:
    QString compIdStr;  // the "%@" text of "compId"
    QString compName;
    QString headPortrait;  // full address of the team's picture
    QString userName;      // the creator
    QString userPhone;
    QString type;  // a type containing "3" marks a certified team
    QString inviteCode;

    static TeamListModel teamListModelWithDictionary(const QJsonObject& dictionary);
    bool isCertified() const { return type.contains('3'); }

protected:
    const QList<Field>& fields() const override;
};
