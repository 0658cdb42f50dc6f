/*
 * Maps the "Comp/getCompInfo" team profile onto the model. fields binds eight JSON keys to
 * members, leaving isCer unbound, and two helpers flatten the raw speciality and city arrays.
 */
#include "teams/TeamBaseInfoModel.h"

#include <QJsonArray>
#include <QJsonObject>

QStringList TeamBaseInfoModel::goodatTitles() const {
    QStringList titles;
    for (const auto& item : goodatList.toArray()) {
        // An element that is not an object reads as an empty object, so it has no "title" and is
        // skipped like any title that is not a string.
        const QJsonValue title = item.toObject().value("title");
        if (title.isString()) titles.append(title.toString());
    }
    return titles;
}

QStringList TeamBaseInfoModel::cityNames() const {
    QStringList names;
    for (const auto& city : cityList.toArray())
        if (city.isString()) names.append(city.toString());
    return names;
}

const QList<RootModel::Field>& TeamBaseInfoModel::fields() const {
    // The table is built once and shared by every instance. Each entry pairs a JSON key with the
    // member it fills.
    static const QList<Field> table{
        bind("userPhone", &TeamBaseInfoModel::userPhone),
        bind("hreadPortrait", &TeamBaseInfoModel::hreadPortrait),
        bind("userName", &TeamBaseInfoModel::userName),
        bind("compName", &TeamBaseInfoModel::compName),
        bind("createTime", &TeamBaseInfoModel::createTime),
        bind("compID", &TeamBaseInfoModel::compID),
        bind("goodatList", &TeamBaseInfoModel::goodatList),
        bind("cityList", &TeamBaseInfoModel::cityList),
    };
    return table;
}
