#pragma once
#include <QJsonObject>
#include <QString>

#include "services/RootModel.h"

// One business category of a team and the team's share of it in percent, as text.
class TeamGoodAtModel : public RootModel {
public:
    QString title;
    QString percentStr;

    // "title" as it came (a text; anything else leaves it empty) and the "%@" text of
    // "percent", or "0" without one.
    static TeamGoodAtModel goodAtModelWithDictionary(const QJsonObject& dictionary);

protected:
    const QList<Field>& fields() const override;
};
