/*
 * Builds a business-category model from one JSON object: the bound text fields come through the
 * field table, the three identifiers are read separately as text, and the selection flag starts
 * cleared.
 */
#include "registration/MasterBusinessModel.h"

#include "platform/JsonValue.h"

std::shared_ptr<MasterBusinessModel> MasterBusinessModel::MasterBusinessModelWith(
    const QJsonObject& dictionary) {
    return std::make_shared<MasterBusinessModel>(dictionary);
}

MasterBusinessModel::MasterBusinessModel(const QJsonObject& dictionary) {
    setValuesForKeysWithDictionary(dictionary);
    // These are set directly with JsonValue::describe rather than through the field table.
    FatherId = JsonValue::describe(dictionary.value("FatherId"));
    Id = JsonValue::describe(dictionary.value("Id"));
    Level = JsonValue::describe(dictionary.value("Level"));
    isSelect = false;
}

const QList<RootModel::Field>& MasterBusinessModel::fields() const {
    // Built once, on the first call, and shared by every instance; only these four keys are bound.
    static const QList<Field> table{bind("Logo", &MasterBusinessModel::Logo),
                                    bind("Name", &MasterBusinessModel::Name),
                                    bind("Path", &MasterBusinessModel::Path),
                                    bind("Introduce", &MasterBusinessModel::Introduce)};
    return table;
}
