/*
 * Builds a province from a back-end object: the field table fills name, the id is kept as its
 * text, and each entry of "city" becomes a city model.
 */
#include "registration/ProvinceModel.h"

#include <QJsonArray>

#include "platform/JsonValue.h"

std::shared_ptr<ProvinceModel> ProvinceModel::provinceModelWithDictionary(
    const QJsonObject& dictionary) {
    return std::make_shared<ProvinceModel>(dictionary);
}

ProvinceModel::ProvinceModel(const QJsonObject& dictionary) {
    setValuesForKeysWithDictionary(dictionary);
    provinceID = JsonValue::describe(dictionary.value("id"));
    // A missing or non-list "city" gives an empty array, so city stays empty; an entry that is not
    // an object becomes a city built from an empty object.
    const QJsonArray cities = dictionary.value("city").toArray();
    city.reserve(cities.size());
    for (const auto& value : cities)
        city.append(CityModel::cityModelWithDictionary(value.toObject()));
}

const QList<RootModel::Field>& ProvinceModel::fields() const {
    static const QList<Field> table{bind("name", &ProvinceModel::name)};
    return table;
}
