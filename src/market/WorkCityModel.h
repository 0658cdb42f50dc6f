#pragma once
#include <QJsonObject>
#include <QString>
#include <optional>

#include "services/RootModel.h"

// One city of the service's city list.
class WorkCityModel : public RootModel {
public:
    // How many cities a user may choose to work in.
    static constexpr int kMostChosen = 2;

    QString bdcode;     // the map service's code of the city ("CityID")
    QString fatherStr;  // the parent city, as text
    QString nameen;     // the name in Latin letters
    QString cityID;     // the service's own id, as text
    QString code;       // a numeric text: the sort key of compareCity
    QString levelStr;
    QString hotStr;  // "1" for a hot city
    QString name;    // the display name
    QString aWord;   // the index letter, set by the screens that index cities

    // A city from one element of the server's list. "father", "id", "level" and "hot"
    // become their "%@" text; a missing or null value leaves the text empty.
    static WorkCityModel cityModelWithDic(const QJsonObject& dictionary);

    // Orders by the integer value of `code` (a text that is no number counts as 0):
    // negative when this city comes first, 0 for the same value, positive otherwise.
    int compareCity(const WorkCityModel& other) const;

    // The archive form: the nine fields as keyed texts.
    QJsonObject encodeWithCoder() const;
    // A city from its archive form; none when a field is there but is not a text.
    static std::optional<WorkCityModel> initWithCoder(const QJsonObject& archive);

protected:
    const QList<Field>& fields() const override;
};
