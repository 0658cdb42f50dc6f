#pragma once
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

#include "services/RootModel.h"

// One first-level business category of the market's grid ("Frame/GetSkuList").
class HomePageModel : public RootModel {
public:
    QString pageID;  // the category's id, sent on as the category code of its task list
    QString name;
    QString value;   // kept and archived; null when the item had none
    QString remark;  // the address of the category's picture

    // A category from one item: "Id" as its text, "Name", "Logo" (empty when missing).
    static HomePageModel homePageModelWithDictionary(const QJsonObject& item);

    // The archive form: the four fields as keyed texts; a null field is left out.
    QJsonObject encodeWithCoder() const;
    // A category from its archive form; none when a field is there but is not a text.
    static std::optional<HomePageModel> initWithCoder(const QJsonObject& archive);

protected:
    const QList<Field>& fields() const override;
};
