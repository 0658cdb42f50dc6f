/*
 * Turns one JSON entry of the contact check into a MobileCheckModel. The field table maps the
 * three keys onto members for setValuesForKeysWithDictionary, and inviteStateStr is then
 * overwritten from "inviteState": "null" for a JSON null, otherwise JsonValue::describe's text.
 */
#include "teams/MobileCheckModel.h"

#include "platform/JsonValue.h"

MobileCheckModel MobileCheckModel::checkModelWithDictionary(const QJsonObject& dictionary) {
    MobileCheckModel model;
    model.setValuesForKeysWithDictionary(dictionary);
    const QJsonValue state = dictionary.value("inviteState");
    model.inviteStateStr = state.isNull() ? QStringLiteral("null") : JsonValue::describe(state);
    return model;
}

const QList<RootModel::Field>& MobileCheckModel::fields() const {
    static const QList<Field> table{
        bind("userName", &MobileCheckModel::userName),
        bind("mobile", &MobileCheckModel::mobile),
        bind("inviteStateStr", &MobileCheckModel::inviteStateStr),
    };
    return table;
}
