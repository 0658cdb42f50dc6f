/*
 * Builds category models from server objects. fields() binds only Name for the generic dictionary
 * fill, so skuModelWithDic reads Id, FatherId and Level itself, each as text.
 */
#include "market/SkuModel.h"

#include "platform/JsonValue.h"

SkuModel SkuModel::skuModelWithDic(const QJsonObject& dictionary) {
    SkuModel model;
    model.setValuesForKeysWithDictionary(dictionary);
    // Numbers and texts in the answer give the same codes.
    model.skuID = JsonValue::describe(dictionary.value("Id"));
    model.FatherId = JsonValue::describe(dictionary.value("FatherId"));
    model.Level = JsonValue::describe(dictionary.value("Level"));
    return model;
}

SkuModel SkuModel::named(const QString& name) {
    SkuModel model;
    model.Name = name;
    return model;
}

const QList<RootModel::Field>& SkuModel::fields() const {
    static const QList<Field> table{bind("Name", &SkuModel::Name)};
    return table;
}
