/*
 * Maps an option's JSON keys "id", "text" and "maxlengths" onto its fields through one static
 * binding table, which itemModelWithDictionary applies to a dictionary.
 */
#include "mytasks/ItemModel.h"

const QList<RootModel::Field>& ItemModel::fields() const {
    static const QList<Field> table{bind("id", &ItemModel::itemID), bind("text", &ItemModel::text),
                                    bind("maxlengths", &ItemModel::maxlengths)};
    return table;
}

ItemModel ItemModel::itemModelWithDictionary(const QJsonObject& dictionary) {
    ItemModel model;
    model.setValuesForKeysWithDictionary(dictionary);
    return model;
}
