// The profile side of the demo world: saving one profile value, the real-name verification
// and feedback. A submitted verification is under review ("3") until it is decided by hand:
// GET /dev/authentication?userId=<id>&result=pass|refuse.
#include <QDateTime>
#include <QJsonArray>

#include "DevCities.h"
#include "DevRoutes.h"
#include "DevUsers.h"
#include "TextBounds.h"
#include "backend/FileStore.h"

using backend::Request;
using backend::Response;

namespace {
// Feedback is kept as one JSON array that each submission reads whole, extends by one entry and
// writes back; an absent file starts as an empty array.
constexpr const char* kFeedbackFile = "feedback.json";

// The profile keys the app saves, with the key the user record keeps them under and the
// bound of their text.
struct ProfileKey {
    const char* sent;
    const char* kept;
    TextBound bound;
};
// updateDetail checks these in table order, and the first refused key ends the request before
// anything is saved. Only the name keys are renamed: usrName becomes nickName and
// authenticationName becomes authenticationUserName.
const ProfileKey kTextKeys[] = {
    {"usrName", "nickName", textBounds::kNickName},
    {"authenticationName", "authenticationUserName", textBounds::kRealName},
    {"codeNbr", "codeNbr", textBounds::kIdNumber},
    {"sex", "sex", textBounds::kChoice},
    {"birth", "birth", textBounds::kChoice},
    {"storeName", "storeName", textBounds::kStoreName},
    {"storeAddress", "storeAddress", textBounds::kAddress},
    {"storeIndustry", "storeIndustry", textBounds::kStoreIndustry},
    {"storePhoto", "storePhoto", textBounds::kStorePhotos},
    {"HeadPortrait", "HeadPortrait", textBounds::kPictureKey},
};

// The text must match the pattern exactly and name a day that exists; otherwise QDate gives an
// invalid date.
bool isDate(const QString& text) {
    return QDate::fromString(text, "yyyy-MM-dd").isValid();
}

// Saves only the profile values the request carries, all or none. Every value is checked before
// the single save, so one bad value leaves the stored user unchanged. For example, {"sex":"2"}
// passes its length bound but is refused with 性别格式错误.
Response updateDetail(const QString& dataDir, const Request& request) {
    const qint64 userId = request.json.value("userId").toInteger();
    if (!signedInAs(request, userId)) return notSignedIn();
    QJsonArray users = DevUsers::load(dataDir);
    QJsonObject user = DevUsers::findById(users, userId);
    if (user.isEmpty()) return Response::envelope(1, "用户不存在");
    int changed = 0;
    for (const ProfileKey& key : kTextKeys) {
        const QJsonValue value = request.json.value(key.sent);
        // An absent key is left as stored. A key that is present must be a JSON string, even an
        // empty one.
        if (value.isUndefined()) continue;
        if (!value.isString()) return Response::envelope(2, QString("%1 格式错误").arg(key.sent));
        const QString text = value.toString();
        // The length bound is checked before the sex and birth formats, so an over-long value
        // reports the bound's refusal.
        if (const std::optional<QString> refusal = overBound(text, key.bound))
            return Response::envelope(2, *refusal);
        if (QLatin1String(key.sent) == QLatin1String("sex") && text != "0" && text != "1")
            return Response::envelope(2, "性别格式错误");
        if (QLatin1String(key.sent) == QLatin1String("birth") && !isDate(text))
            return Response::envelope(2, "日期格式错误");
        user.insert(key.kept, text);
        ++changed;
    }
    // jdTime must be a JSON number from 0 to 3. A string such as "2" is refused.
    if (request.json.contains("jdTime")) {
        const QJsonValue jdTime = request.json.value("jdTime");
        if (!jdTime.isDouble() || jdTime.toInteger() < 0 || jdTime.toInteger() > 3)
            return Response::envelope(2, "可接单时间格式错误");
        user.insert("jdTime", jdTime.toInteger());
        ++changed;
    }
    if (request.json.contains("userJdAddress")) {
        // A non-string value reads as empty text here and is refused below. The codes become the
        // stored city list only when workPlacesOf accepts them.
        const QString codes = request.json.value("userJdAddress").toString();
        if (const std::optional<QString> refusal = overBound(codes, textBounds::kIdList))
            return Response::envelope(2, *refusal);
        const auto cities = DevCities::workPlacesOf(codes);
        if (!request.json.value("userJdAddress").isString() || !cities)
            return Response::envelope(2, "城市格式错误");
        user.insert("userJdAddress", *cities);
        ++changed;
    }
    // If no known key is present, nothing is written and code 3 is returned.
    if (changed == 0) return Response::envelope(3, "没有要保存的内容");
    DevUsers::put(users, user);
    if (!DevUsers::save(dataDir, users)) return Response::envelope(9, "保存失败");
    return Response::envelope(0, "保存成功");
}

// All three ID pictures are required on every submission. Any submission sets the state back to
// "3" (under review), even after an earlier decision, and it stays there until /dev/authentication
// decides it.
Response authentication(const QString& dataDir, const Request& request) {
    const qint64 userId = request.json.value("userId").toInteger();
    if (!signedInAs(request, userId)) return notSignedIn();
    QJsonArray users = DevUsers::load(dataDir);
    QJsonObject user = DevUsers::findById(users, userId);
    if (user.isEmpty()) return Response::envelope(1, "用户不存在");
    for (const char* key : {"usrIdFrontImg", "usrIdBackImg", "usrIdHandheldImg"}) {
        const QString objectKey = request.json.value(key).toString();
        if (objectKey.isEmpty()) return Response::envelope(2, "缺少身份证照片");
        if (const std::optional<QString> refusal = overBound(objectKey, textBounds::kPictureKey))
            return Response::envelope(2, *refusal);
        user.insert(key, objectKey);
    }
    user.insert("authenticationState", "3");
    DevUsers::put(users, user);
    if (!DevUsers::save(dataDir, users)) return Response::envelope(9, "保存失败");
    return Response::envelope(0, "提交成功");
}

// Decides a verification under review, as the service's staff would.
Response decide(const QString& dataDir, const Request& request) {
    // Takes its arguments from the query string and answers with plain JSON and an HTTP status,
    // not the app's envelope. Checks run in this order: unknown user 404, nothing under review
    // 409, bad result 400.
    QJsonArray users = DevUsers::load(dataDir);
    QJsonObject user =
        DevUsers::findById(users, request.query.queryItemValue("userId").toLongLong());
    const QString result = request.query.queryItemValue("result");
    if (user.isEmpty()) return Response::json({{"error", "no such user"}}, 404);
    if (user.value("authenticationState").toString() != "3")
        return Response::json({{"error", "no verification under review"}}, 409);
    if (result != "pass" && result != "refuse")
        return Response::json({{"error", "result is pass or refuse"}}, 400);
    // "pass" becomes "1" and "refuse" becomes "2"; anything else was refused above.
    user.insert("authenticationState", result == "pass" ? "1" : "2");
    DevUsers::put(users, user);
    if (!DevUsers::save(dataDir, users)) return Response::json({{"error", "not saved"}}, 500);
    return Response::json({{"userId", user.value("userId")},
                           {"authenticationState", user.value("authenticationState")}});
}

Response addFeedback(const QString& dataDir, const Request& request) {
    // userId is read as a JSON string. A number here reads as empty text, so the sign-in check is
    // made against id 0 and the stored entry would carry an empty userId.
    const QString userId = request.json.value("userId").toString();
    if (!signedInAs(request, userId.toLongLong())) return notSignedIn();
    const QJsonValue content = request.json.value("content");
    // Content must be a non-empty JSON string; a number or null is refused as empty.
    if (!content.isString() || content.toString().isEmpty())
        return Response::envelope(2, "反馈内容不能为空");
    if (const std::optional<QString> refusal = overBound(content.toString(), textBounds::kFreeText))
        return Response::envelope(2, *refusal);
    const backend::FileStore files(dataDir);
    QJsonArray all = files.readArray(kFeedbackFile, [] { return QJsonArray(); });
    // The content is stored as it was sent, untrimmed, with the server's local time in ISO form.
    all.append(QJsonObject{{"userId", userId},
                           {"content", content},
                           {"time", QDateTime::currentDateTime().toString(Qt::ISODate)}});
    if (!files.write(kFeedbackFile, all)) return Response::envelope(9, "保存失败");
    return Response::envelope(0, "反馈成功");
}
}  // namespace

// The first three routes are the app's API behind its envelope. The last is a plain server route
// that stands in for the staff's decision.
DEV_ROUTES(profileRoutes) {
    const QString dataDir = ctx.dataDir;
    ctx.api("User/updateDetailUsrMsg",
            [dataDir](const Request& request) { return updateDetail(dataDir, request); });
    ctx.api("User/authentication",
            [dataDir](const Request& request) { return authentication(dataDir, request); });
    ctx.api("MobileBusi/AddFeedback",
            [dataDir](const Request& request) { return addFeedback(dataDir, request); });
    ctx.server.route("/dev/authentication",
                     [dataDir](const Request& request) { return decide(dataDir, request); });
}
