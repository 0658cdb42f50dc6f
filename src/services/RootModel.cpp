#include "services/RootModel.h"

#include "platform/JsonValue.h"

void RootModel::setValuesForKeysWithDictionary(const QJsonObject& dictionary) {
    const QList<Field> table = fields();
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it) {
        bool known = false;
        for (const Field& field : table) {
            if (field.key == it.key()) {
                field.assign(*this, it.value());
                known = true;
                break;
            }
        }
        if (!known) setValueForUndefinedKey(it.value(), it.key());
    }
}

void RootModel::setValueForKey(const QJsonValue& value, const QString& key) {
    for (const Field& field : fields()) {
        if (field.key == key) {
            field.assign(*this, value);
            return;
        }
    }
    setValueForUndefinedKey(value, key);
}

void RootModel::setValueForUndefinedKey(const QJsonValue&, const QString&) {}

void RootModel::assignText(QString& member, const QJsonValue& value) {
    switch (value.type()) {
        case QJsonValue::String:
        case QJsonValue::Double:
        case QJsonValue::Bool: member = JsonValue::describe(value); break;
        case QJsonValue::Null: member = QString(); break;
        default: break;
    }
}

void RootModel::assignInteger(qint64& member, const QJsonValue& value) {
    if (value.isDouble() || value.isString() || value.isBool())
        member = JsonValue::integerValue(value);
}

void RootModel::assignDouble(double& member, const QJsonValue& value) {
    if (value.isDouble() || value.isString() || value.isBool())
        member = JsonValue::doubleValue(value);
}
