/*
 * Builds cities from the server's list and round-trips them through a keyed archive. fields() lets
 * the generic fill set bdcode, nameen, code and name. cityModelWithDic adds father, id, level and
 * hot through fieldText. kCityArchiveFields drives both encodeWithCoder and initWithCoder, which
 * keeps the two in step.
 */
#include "market/WorkCityModel.h"

#include "platform/JsonValue.h"

namespace {
// The nine archived fields, in the order they are written.
const std::pair<const char*, QString WorkCityModel::*> kCityArchiveFields[] = {
    {"bdcode", &WorkCityModel::bdcode},       {"name", &WorkCityModel::name},
    {"fatherStr", &WorkCityModel::fatherStr}, {"nameen", &WorkCityModel::nameen},
    {"cityID", &WorkCityModel::cityID},       {"code", &WorkCityModel::code},
    {"levelStr", &WorkCityModel::levelStr},   {"hotStr", &WorkCityModel::hotStr},
    {"aWord", &WorkCityModel::aWord},
};

QString fieldText(const QJsonObject& dictionary, const char* key) {
    const QJsonValue value = dictionary.value(QLatin1String(key));
    // An absent key or a JSON null gives a null text rather than a described null value.
    if (value.isUndefined() || value.isNull()) return QString();
    return JsonValue::describe(value);
}
}  // namespace

const QList<RootModel::Field>& WorkCityModel::fields() const {
    static const QList<Field> table{
        bind("bdcode", &WorkCityModel::bdcode), bind("nameen", &WorkCityModel::nameen),
        bind("code", &WorkCityModel::code), bind("name", &WorkCityModel::name)};
    return table;
}

WorkCityModel WorkCityModel::cityModelWithDic(const QJsonObject& dictionary) {
    WorkCityModel city;
    city.setValuesForKeysWithDictionary(dictionary);
    city.fatherStr = fieldText(dictionary, "father");
    city.cityID = fieldText(dictionary, "id");
    city.levelStr = fieldText(dictionary, "level");
    city.hotStr = fieldText(dictionary, "hot");
    return city;
}

int WorkCityModel::compareCity(const WorkCityModel& other) const {
    const qint64 mine = JsonValue::integerValue(code);
    const qint64 theirs = JsonValue::integerValue(other.code);
    // E.g. codes "12" and "9" compare as 12 and 9 and give 1, where comparing the texts would give
    // -1.
    return mine < theirs ? -1 : (mine > theirs ? 1 : 0);
}

QJsonObject WorkCityModel::encodeWithCoder() const {
    QJsonObject archive;
    // All nine fields are written, empty ones included.
    for (const auto& [key, member] : kCityArchiveFields) archive.insert(key, this->*member);
    return archive;
}

std::optional<WorkCityModel> WorkCityModel::initWithCoder(const QJsonObject& archive) {
    WorkCityModel city;
    for (const auto& [key, member] : kCityArchiveFields) {
        const QJsonValue value = archive.value(QLatin1String(key));
        // A missing key leaves that field empty; only a present value that is not text rejects the
        // whole archive.
        if (value.isUndefined()) continue;
        if (!value.isString()) return std::nullopt;
        city.*member = value.toString();
    }
    return city;
}
