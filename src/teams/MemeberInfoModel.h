#pragma once
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include "services/RootModel.h"

// One person of a team as the member list shows it. `aWord` is the index letter, "#" until
// the list groups the person.
class MemeberInfoModel : public RootModel {
public:
    QString mobile;
    QString name;
    QString roleName;
    QString isInvitation;
    QString headPortrait;
    QString aWord = QStringLiteral("#");
    QJsonValue userId;
    QJsonValue roleLevel;

    static MemeberInfoModel memberInfoModelWithDictionary(const QJsonObject& dictionary);

protected:
    const QList<Field>& fields() const override;
};
