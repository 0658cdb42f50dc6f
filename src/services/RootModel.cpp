/*
 * Fills a model from a JSON object by looking up each key of its field table and passing a found
 * value to that field's assign function. The helpers below decide by JSON type whether the member
 * changes.
 */
#include "services/RootModel.h"

#include "platform/JsonValue.h"

void RootModel::setValuesForKeysWithDictionary(const QJsonObject& dictionary) {
    // Keys missing from the object leave their members as they were.
    for (const Field& field : fields()) {
        const auto it = dictionary.constFind(field.key);
        if (it != dictionary.constEnd()) field.assign(*this, it.value());
    }
}

void RootModel::assignText(QString& member, const QJsonValue& value) {
    switch (value.type()) {
        case QJsonValue::String:
        case QJsonValue::Double:
        case QJsonValue::Bool:
            member = JsonValue::describe(value);
            break;
        case QJsonValue::Null:
            member = QString();
            break;
        default:
            break;
    }
}

void RootModel::assignInteger(qint64& member, const QJsonValue& value) {
    // Null, arrays and objects leave the number as it was; the same holds for doubles.
    if (value.isDouble() || value.isString() || value.isBool())
        member = JsonValue::integerValue(value);
}

void RootModel::assignDouble(double& member, const QJsonValue& value) {
    if (value.isDouble() || value.isString() || value.isBool())
        member = JsonValue::doubleValue(value);
}
