#pragma once
#include <QJsonObject>
#include <QString>

#include "services/RootModel.h"

// One message of the message centre, as "News/list" and "News/readNewsContent" send it.
// Every field is text: numbers become their decimal text, null an empty text.
class MsgListModel : public RootModel {
public:
    QString compId;  // the sending team
    QString create;  // "yyyy/MM/dd HH:mm:ss"
    QString type;    // type code; decides the extra record and the card
    QString userId;
    QString title;
    QString newsId;
    QString readflag;  // "0" unread
    QString compName;
    QString compAvator;
    QString userName;
    QString userAvator;
    QString extraId;  // the work order, market task or invitation the message is about
    QString content;

    static MsgListModel msgModelWithDic(const QJsonObject& dictionary);

protected:
    const QList<Field>& fields() const override;
};
