/*
 * Builds a member record from a JSON object by filling its members through the key-to-member table
 * that fields returns.
 */
#include "teams/MemeberInfoModel.h"

MemeberInfoModel MemeberInfoModel::memberInfoModelWithDictionary(const QJsonObject& dictionary) {
    MemeberInfoModel model;
    model.setValuesForKeysWithDictionary(dictionary);
    return model;
}

const QList<RootModel::Field>& MemeberInfoModel::fields() const {
    // Built once on first use and shared by every instance; each bind pairs a JSON key with the
    // member it fills.
    static const QList<Field> table{
        bind("mobile", &MemeberInfoModel::mobile),
        bind("name", &MemeberInfoModel::name),
        bind("roleName", &MemeberInfoModel::roleName),
        bind("isInvitation", &MemeberInfoModel::isInvitation),
        bind("headPortrait", &MemeberInfoModel::headPortrait),
        bind("aWord", &MemeberInfoModel::aWord),
        bind("userId", &MemeberInfoModel::userId),
        bind("roleLevel", &MemeberInfoModel::roleLevel),
    };
    return table;
}
