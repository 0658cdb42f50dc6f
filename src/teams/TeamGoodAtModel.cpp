/*
 * Builds a team's business-share record from a JSON object, and gives the field table the shared
 * model code binds by key.
 */
#include "teams/TeamGoodAtModel.h"

#include "platform/JsonValue.h"

TeamGoodAtModel TeamGoodAtModel::goodAtModelWithDictionary(const QJsonObject& dictionary) {
    TeamGoodAtModel model;
    model.title = dictionary.value("title").toString();
    // Any present "percent" value, of whatever JSON type, is turned into text; only a missing key
    // gives "0".
    model.percentStr = dictionary.contains("percent")
                           ? JsonValue::describe(dictionary.value("percent"))
                           : QStringLiteral("0");
    return model;
}

const QList<RootModel::Field>& TeamGoodAtModel::fields() const {
    static const QList<Field> table{
        bind("title", &TeamGoodAtModel::title),
        bind("percent", &TeamGoodAtModel::percentStr),
    };
    return table;
}
