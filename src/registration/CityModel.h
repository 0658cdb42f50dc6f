#pragma once
#include <QJsonObject>
#include <QString>
#include <memory>

#include "services/RootModel.h"

// One city as the back end describes it. "id" and "hot" are kept in their text form;
// the other values as they come; a key the model does not know is ignored.
class CityModel : public RootModel {
public:
    static std::shared_ptr<CityModel> cityModelWithDictionary(const QJsonObject& dictionary);
    explicit CityModel(const QJsonObject& dictionary = QJsonObject());

    QString cityID;
    QString name;
    QString pid;
    QString pname;
    QString bdcode;
    QString hot;
    QString nameen;
    bool isSelected = false;

protected:
    const QList<Field>& fields() const override;
};
