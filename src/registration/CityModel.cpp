/*
 * Builds a CityModel from one back-end object. The base class copies the bound keys, then "id" and
 * "hot" are taken again as text and the tick is cleared.
 */
#include "registration/CityModel.h"

#include "platform/JsonValue.h"

std::shared_ptr<CityModel> CityModel::cityModelWithDictionary(const QJsonObject& dictionary) {
    return std::make_shared<CityModel>(dictionary);
}

CityModel::CityModel(const QJsonObject& dictionary) {
    setValuesForKeysWithDictionary(dictionary);
    if (dictionary.contains("id")) cityID = JsonValue::describe(dictionary.value("id"));
    if (dictionary.contains("hot")) hot = JsonValue::describe(dictionary.value("hot"));
    isSelected = false;
}

const QList<RootModel::Field>& CityModel::fields() const {
    // Only these keys are copied.
    static const QList<Field> table{
        bind("name", &CityModel::name),   bind("pid", &CityModel::pid),
        bind("pname", &CityModel::pname), bind("bdcode", &CityModel::bdcode),
        bind("hot", &CityModel::hot),     bind("nameen", &CityModel::nameen)};
    return table;
}
