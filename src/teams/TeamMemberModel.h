#pragma once
#include <QJsonObject>
#include <QString>

#include "services/RootModel.h"

// One member of a team as its avatar shows it: the picture's full address and the name.
class TeamMemberModel : public RootModel {
public:
    QString headportrait;
    QString name;

    static TeamMemberModel memberModelWithDictionary(const QJsonObject& dictionary);

protected:
    const QList<Field>& fields() const override;
};
