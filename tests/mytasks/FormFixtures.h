/*
 * Shared fixtures for the form tests. They provide a form definition with one widget of each kind
 * and a helper that makes the fake backend answer the form request with a given definition. Short
 * wrappers cover UserDefaults. A setup step fixes the device position, the archived city list, the
 * stored location keys and the address lookups so that location checks in the form find one
 * settled place.
 */
#pragma once
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "kits/LocationKit.h"
#include "market/CityRequestTool.h"
#include "market/WorkCityModel.h"
#include "platform/UserDefaults.h"
#include "support/FakeBackend.h"

// Work-order forms and a settled device position for the tests of the form.
namespace formFixtures {
// Turns (id, text) pairs into the option objects that a dropdown widget's items list holds.
inline QJsonArray items(std::initializer_list<std::pair<const char*, const char*>> list) {
    QJsonArray options;
    for (const auto& [id, text] : list) options.append(QJsonObject{{"id", id}, {"text", text}});
    return options;
}

// One widget of every kind; the amount follows the kind of shop (widget "2").
inline QJsonArray everyWidget() {
    // payCrlId names widget 2, and payMoney's ids a, b and c repeat that widget's option ids,
    // giving the amounts 12, 8 and 15.
    return QJsonArray{
        QJsonObject{{"id", "0"}, {"type", "lblwt"}, {"title1", "请按要求填写"}},
        QJsonObject{{"id", "1"},
                    {"type", "txtline"},
                    {"title1", "门店名称"},
                    {"text1", "请输入"},
                    {"isnull", true},
                    {"isonly", true}},
        QJsonObject{{"id", "2"},
                    {"type", "ddldown"},
                    {"title1", "门店类型"},
                    {"text1", "请选择"},
                    {"items", items({{"a", "超市"}, {"b", "便利店"}, {"c", "药店"}})}},
        QJsonObject{{"id", "3"},
                    {"type", "ddldown"},
                    {"title1", "陈列位置"},
                    {"text1", "可多选"},
                    {"ismultiple", true},
                    {"items", items({{"x", "货架"}, {"y", "端架"}, {"z", "收银台"}})}},
        QJsonObject{{"id", "4"}, {"type", "txtnum"}, {"title1", "数量"}, {"ischarge", true}},
        QJsonObject{{"id", "5"}, {"type", "txtdate"}, {"title1", "日期"}, {"text1", "选择日期"}},
        QJsonObject{{"id", "6"}, {"type", "img"}, {"title1", "门头照片"}, {"isshowmark", true}},
        QJsonObject{{"id", "7"}, {"type", "txtmulti"}, {"title1", "备注"}, {"verifyType", 1}},
        QJsonObject{{"id", "8"}, {"type", "txtdateval"}, {"title1", "有效期"}, {"isnull", true}},
        QJsonObject{{"id", "9"}, {"type", "accessory"}, {"title1", "附件"}},
        QJsonObject{{"id", "10"},
                    {"type", "ispay"},
                    {"payModel", "1"},
                    {"payCrlId", "2"},
                    {"payMoney", QJsonArray{QJsonObject{{"id", "a"}, {"value", "12"}},
                                            QJsonObject{{"id", "b"}, {"value", "8"}},
                                            QJsonObject{{"id", "c"}, {"value", "15"}}}}},
    };
}

inline QString text(const QJsonValue& value) {
    // Arrays and objects become indented JSON text. Any other value goes through toObject and so
    // becomes an empty object's text.
    return value.isArray() ? QString::fromUtf8(QJsonDocument(value.toArray()).toJson())
                           : QString::fromUtf8(QJsonDocument(value.toObject()).toJson());
}

// The answer of "Case/getCaseJsons".
inline void serveForm(FakeBackend& backend, const QJsonArray& form,
                      const QJsonValue& caseJson = QJsonValue(),
                      const QJsonValue& imgUrl = QJsonValue()) {
    // The form is sent as JSON text under the key formJosn, and caseJson defaults to null.
    QJsonObject retObj{{"formJosn", text(form)}, {"caseJson", caseJson}};
    // The default imgUrl is a null value, not an undefined one, so the key is added, as null,
    // unless a caller passes an undefined value.
    if (!imgUrl.isUndefined()) retObj["imgUrl"] = imgUrl;
    backend.replyEnvelope("Case/getCaseJsons", 0, "", retObj);
}

inline void store(const QString& key, const QString& value) {
    // The value comes first, in the argument order of setObject.
    UserDefaults::standardUserDefaults().setObject(value, key);
}

inline QString stored(const QString& key) {
    return UserDefaults::standardUserDefaults().stringForKey(key);
}

// Stored as Address and also returned as the reverse lookup's formatted_address, so the stored and
// looked-up addresses agree.
constexpr char kAddress[] = "广东省深圳市南山区科技园";

// The device stands inside the business circle of Shenzhen, and every new location fix
// finds the same place again.
inline void settlePosition(FakeBackend& backend) {
    // One city whose bdcode 340 matches the stored CityID and the lookup's citycode.
    QList<WorkCityModel> cities{WorkCityModel::cityModelWithDic(
        {{"id", 7}, {"name", "深圳市"}, {"bdcode", "340"}, {"code", 1}, {"level", 2}})};
    CityRequestTool::sharedInstance()->archiverCityArray(cities);
    LocationKit::shared().setPositionForTesting(GeoCoordinate{22.54, 113.95});
    // The coordinates are stored as six-decimal strings that match the position given to
    // LocationKit.
    store("Latitude", "22.540000");
    store("Longitude", "113.950000");
    store("Address", QString::fromUtf8(kAddress));
    store("CityID", "340");
    store("IsInBussinessCycle", "YES");
    // Each reverse lookup answers with status 0 and the same fixed result.
    backend.route("/map/regeo", [](const backend::Request&) {
        return backend::Response::json(
            {{"status", 0},
             {"result", QJsonObject{{"formatted_address", QString::fromUtf8(kAddress)},
                                    {"province", "广东省"},
                                    {"city", "深圳市"},
                                    {"district", "南山区"},
                                    {"citycode", "340"},
                                    {"street", "科技园"},
                                    {"street_number", ""}}}});
    });
    backend.replyEnvelope("Frame/judgeLocation", 0, "", 1);
}
}  // namespace formFixtures
