/*
 * Pairs JSON keys with the model's fields in a table that the generic
 * setValuesForKeysWithDictionary fills from, and builds a fresh model from one back-end object.
 */
#include "account/PersonalModel.h"

const QList<RootModel::Field>& PersonalModel::fields() const {
    // Built once on first use and shared by every instance.
    static const QList<Field> table{
        bind("usrName", &PersonalModel::usrName),
        bind("sex", &PersonalModel::sex),
        bind("birth", &PersonalModel::birth),
        bind("mobile", &PersonalModel::mobile),
        bind("HeadPortrait", &PersonalModel::HeadPortrait),
        bind("authenticationState", &PersonalModel::authenticationState),
        bind("walletBalance", &PersonalModel::walletBalance),
        bind("authenticationUserName", &PersonalModel::authenticationUserName),
        bind("codeNbr", &PersonalModel::codeNbr),
    };
    return table;
}

std::shared_ptr<PersonalModel> PersonalModel::personalModelWithDic(const QJsonObject& dic) {
    auto model = std::make_shared<PersonalModel>();
    model->codeNbr = "";
    model->authenticationUserName = "";
    model->setValuesForKeysWithDictionary(dic);
    // After the generic fill, a key that is missing or not a string resets the field to empty. For
    // example, "codeNbr": 123 or null gives "".
    if (!dic.value("authenticationUserName").isString()) model->authenticationUserName = "";
    if (!dic.value("codeNbr").isString()) model->codeNbr = "";
    return model;
}
