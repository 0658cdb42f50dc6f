/*
 * Builds a team's two task counters in two ways. The factory copies only the keys present as their
 * values' text, keeping "0" otherwise, while fields() maps the same keys for the generic key-value
 * loading.
 */
#include "teams/TeamMissionModel.h"

#include "platform/JsonValue.h"

TeamMissionModel TeamMissionModel::teamMissionModelWithDictionary(const QJsonObject& dictionary) {
    TeamMissionModel model;
    if (dictionary.contains("totle")) model.totle = JsonValue::describe(dictionary.value("totle"));
    if (dictionary.contains("sucCount"))
        model.sucCount = JsonValue::describe(dictionary.value("sucCount"));
    return model;
}

const QList<RootModel::Field>& TeamMissionModel::fields() const {
    static const QList<Field> table{
        bind("totle", &TeamMissionModel::totle),
        bind("sucCount", &TeamMissionModel::sucCount),
    };
    return table;
}
