#pragma once
#include <QJsonArray>
#include <QString>
#include <optional>

// The cities of the service's city list ("Frame/GetCityOrder"), where a worker chooses the
// places they take orders in.
namespace DevCities {
// The work places of a comma-separated list of map-service codes (as the work-city screens
// send them, "131,289"), as the profile keeps them under "userJdAddress": each "cityCode" and
// "cityName", the name of the list's city of that code (empty for a code the list has not).
// Empty entries are dropped; nothing when another is not a number.
std::optional<QJsonArray> workPlacesOf(const QString& codes);
}  // namespace DevCities
