#pragma once
#include <QJsonObject>
#include <QString>

#include "services/RootModel.h"

// One option of a choice widget: an entry of a widget's "items".
class ItemModel : public RootModel {
public:
    QString itemID;  // "id": what the answer of a choice holds
    QString text;    // the option's title
    QString maxlengths;

    static ItemModel itemModelWithDictionary(const QJsonObject& dictionary);

protected:
    const QList<Field>& fields() const override;
};
