#pragma once
#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>

#include "registration/CityModel.h"
#include "services/RootModel.h"

// One province with its cities, as the back end describes it. "id" is kept in its text
// form ("(null)" when missing); "city" becomes the list of cities (empty when it is
// missing or not a list).
class ProvinceModel : public RootModel {
public:
    static std::shared_ptr<ProvinceModel> provinceModelWithDictionary(
        const QJsonObject& dictionary);
    explicit ProvinceModel(const QJsonObject& dictionary = QJsonObject());

    QString provinceID;
    QString name;
    QList<std::shared_ptr<CityModel>> city;

protected:
    const QList<Field>& fields() const override;
};
