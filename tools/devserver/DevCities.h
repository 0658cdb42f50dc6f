#pragma once
#include <QJsonObject>
#include <QString>

// The cities of the service's city list ("Frame/GetCityOrder"), where a worker chooses the
// places they take orders in.
namespace DevCities {
// A work place as the profile keeps it under "userJdAddress": the city of the list with the
// name ("cityCode" its map-service code, "cityName"), or only the name when the list has no
// city of that name.
QJsonObject workPlaceNamed(const QString& name);
}  // namespace DevCities
