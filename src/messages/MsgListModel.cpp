/*
 * Turns the JSON object of one message into a MsgListModel, matching each key to a field through a
 * static table of bindings.
 */
#include "messages/MsgListModel.h"

MsgListModel MsgListModel::msgModelWithDic(const QJsonObject& dictionary) {
    MsgListModel model;
    model.setValuesForKeysWithDictionary(dictionary);
    return model;
}

const QList<RootModel::Field>& MsgListModel::fields() const {
    // The table is built once and shared by every model; a key must match its JSON name exactly,
    // so "readflag" fills readflag.
    static const QList<Field> table{
        bind("compId", &MsgListModel::compId),
        bind("create", &MsgListModel::create),
        bind("type", &MsgListModel::type),
        bind("userId", &MsgListModel::userId),
        bind("title", &MsgListModel::title),
        bind("newsId", &MsgListModel::newsId),
        bind("readflag", &MsgListModel::readflag),
        bind("compName", &MsgListModel::compName),
        bind("compAvator", &MsgListModel::compAvator),
        bind("userName", &MsgListModel::userName),
        bind("userAvator", &MsgListModel::userAvator),
        bind("extraId", &MsgListModel::extraId),
        bind("content", &MsgListModel::content),
    };
    return table;
}
