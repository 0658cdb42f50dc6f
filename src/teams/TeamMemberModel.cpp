/*
 * Builds a team member from a JSON dictionary through RootModel's key-value loading, where
 * fields() maps "headportrait" and "name" onto the two strings.
 */
#include "teams/TeamMemberModel.h"

TeamMemberModel TeamMemberModel::memberModelWithDictionary(const QJsonObject& dictionary) {
    TeamMemberModel model;
    model.setValuesForKeysWithDictionary(dictionary);
    return model;
}

const QList<RootModel::Field>& TeamMemberModel::fields() const {
    static const QList<Field> table{
        bind("headportrait", &TeamMemberModel::headportrait),
        bind("name", &TeamMemberModel::name),
    };
    return table;
}
