#pragma once
#include <QString>

// One row of the service-region list: a city, a whole province, or the nation-wide row
// (city id "0").
class ChoseCityModel {
public:
    QString cityID;
    QString name;
    bool isSelected = false;
    bool isProvince = false;
    // For a province row, the number of its cities.
    qint64 containCity = 0;
    QString provinceID;
    // The index letter of the row's province (rows of the hot section only).
    QString provinceWord;
};
