#pragma once
#include <QJsonObject>
#include <QString>

#include "services/RootModel.h"

// A team's task counters: tasks taken and tasks completed, as texts.
class TeamMissionModel : public RootModel {
public:
    QString totle = QStringLiteral("0");
    QString sucCount = QStringLiteral("0");

    // Each counter the dictionary has becomes the "%@" text of its value; the others stay "0".
    static TeamMissionModel teamMissionModelWithDictionary(const QJsonObject& dictionary);

protected:
    const QList<Field>& fields() const override;
};
