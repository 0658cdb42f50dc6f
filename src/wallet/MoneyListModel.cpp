/*
 * Maps one JSON record of the money lists onto a MoneyListModel. moneyListWithDictionary fills a
 * fresh model from the record, and fields() pairs each JSON key with the member it sets.
 */
#include "wallet/MoneyListModel.h"

MoneyListModel MoneyListModel::moneyListWithDictionary(const QJsonObject& dictionary) {
    MoneyListModel model;
    model.setValuesForKeysWithDictionary(dictionary);
    return model;
}

const QList<RootModel::Field>& MoneyListModel::fields() const {
    // Built once on first use and shared by every instance. Each entry pairs a key, spelled
    // exactly as the back end sends it, with the member it fills.
    static const QList<Field> table{
        bind("CompleteDate", &MoneyListModel::CompleteDate),
        bind("busiName", &MoneyListModel::busiName),
        bind("caseNbr", &MoneyListModel::caseNbr),
        bind("UserName", &MoneyListModel::UserName),
        bind("TelephoneNo", &MoneyListModel::TelephoneNo),
        bind("OrderID", &MoneyListModel::OrderID),
        bind("subTime", &MoneyListModel::subTime),
        bind("money", &MoneyListModel::money),
        bind("type", &MoneyListModel::type),
        bind("happenTime", &MoneyListModel::happenTime),
    };
    return table;
}
