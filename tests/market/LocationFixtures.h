/*
 * Shared helpers for the location tests. They build city JSON records, archive them through
 * CityRequestTool, read and write UserDefaults strings, and make a map-service reply. city fills
 * the fields a test does not pass with fixed values: id 7, father 0, level 2 and hot 1. That way
 * each test sets only the name, bdcode, code and English name.
 */
#pragma once
#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>

#include "kits/LocationKit.h"
#include "market/CityRequestTool.h"
#include "platform/UserDefaults.h"
#include "services/ProgressHUD.h"
#include "services/VTNetworkingTool.h"
#include "support/AppTest.h"

namespace fixtures {
// code defaults to 1 but takes any JSON value, so a test can pass a string or null code.
inline QJsonObject city(const QString& name, const QString& bdcode, const QJsonValue& code = 1,
                        const QString& nameen = QString()) {
    return {{"id", 7},      {"name", name}, {"nameen", nameen}, {"bdcode", bdcode},
            {"code", code}, {"father", 0},  {"level", 2},       {"hot", 1}};
}

inline QJsonArray demoCities() {
    return {city("北京市", "131", 1, "beijing"), city("上海市", "289", 2, "shanghai"),
            city("广州市", "257", 3, "guangzhou")};
}

// Each value is turned into a WorkCityModel with cityModelWithDic, and the whole list is archived
// in one call.
inline void storeCities(const QJsonArray& cities) {
    QList<WorkCityModel> list;
    for (const QJsonValue& c : cities) list.append(WorkCityModel::cityModelWithDic(c.toObject()));
    CityRequestTool::sharedInstance()->archiverCityArray(list);
}

inline QString stored(const QString& key) {
    return UserDefaults::standardUserDefaults().stringForKey(key);
}

// setObject takes the value first and the key second.
inline void store(const QString& key, const QString& value) {
    UserDefaults::standardUserDefaults().setObject(value, key);
}

// The map service's answer for a place.
inline backend::Response place(const QString& city, const QString& address,
                               const QString& street = QStringLiteral("东长安街"),
                               const QString& number = QStringLiteral("1号")) {
    // The reply has status 0, and province and city both carry the city argument. district and
    // citycode "131" are fixed whatever city is passed.
    return backend::Response::json({{"status", 0},
                                    {"result", QJsonObject{{"formatted_address", address},
                                                           {"province", city},
                                                           {"city", city},
                                                           {"district", "东城区"},
                                                           {"citycode", "131"},
                                                           {"street", street},
                                                           {"street_number", number}}}});
}
}  // namespace fixtures
