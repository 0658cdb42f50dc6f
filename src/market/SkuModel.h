#pragma once
#include <QJsonObject>
#include <QString>

#include "services/RootModel.h"

// One business category of "Frame/GetAllSku"; categories form two levels.
class SkuModel : public RootModel {
public:
    QString skuID;     // the category's id; null for "全部品类" and "全部"
    QString Name;      // shown in the chooser and the filter bar
    QString FatherId;  // "0" for a first-level category
    QString Level;

    static SkuModel skuModelWithDic(const QJsonObject& dictionary);
    // A model that carries only a name ("全部品类", "全部").
    static SkuModel named(const QString& name);

protected:
    const QList<Field>& fields() const override;
};
