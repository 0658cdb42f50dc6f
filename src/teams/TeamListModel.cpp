/*
 * Reads one team from a team list: the bound fields by key, then the id and the invite code, which
 * the field table leaves out.
 */
#include "teams/TeamListModel.h"

#include "platform/JsonValue.h"

TeamListModel TeamListModel::teamListModelWithDictionary(const QJsonObject& dictionary) {
    TeamListModel model;
    model.setValuesForKeysWithDictionary(dictionary);
    // The id is kept as text whatever its JSON type; the list screens keep only teams whose text
    // passes teamIds::isId.
    model.compIdStr = JsonValue::describe(dictionary.value("compId"));
    const QJsonValue code = dictionary.value("inviteCode");
    // A missing or non-text invite code becomes empty.
    model.inviteCode = code.isString() ? code.toString() : QString();
    return model;
}

const QList<RootModel::Field>& TeamListModel::fields() const {
    static const QList<Field> table{
        bind("compName", &TeamListModel::compName),
        bind("headPortrait", &TeamListModel::headPortrait),
        bind("userName", &TeamListModel::userName),
        bind("userPhone", &TeamListModel::userPhone),
        bind("type", &TeamListModel::type),
    };
    return table;
}
