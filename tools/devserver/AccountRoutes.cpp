// The account side of the demo world: the profile summary, the password change and the
// help centre page.
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include "DevRoutes.h"
#include "DevUsers.h"
#include "DevWallets.h"

using backend::Request;
using backend::Response;

namespace {
constexpr const char* kAvatarPath = "/static/avatar.svg";
constexpr const char* kHelpPath = "/web/help/index.html";

bool isDigest(const QString& text) {
    static const QRegularExpression hex("^[0-9a-f]{32}$");
    return hex.match(text).hasMatch();
}

// Replaces the stored user of the same user id and saves the store.
bool storeUser(const QString& dataDir, const QJsonObject& user) {
    QJsonArray users = DevUsers::load(dataDir);
    DevUsers::put(users, user);
    return DevUsers::save(dataDir, users);
}

// Fen as a yuan decimal text: 1234567 -> "12345.67".
QString yuanText(qint64 fen) {
    const QString sign = fen < 0 ? "-" : "";
    const quint64 magnitude = fen < 0 ? quint64(0) - quint64(fen) : quint64(fen);
    return sign + QString("%1.%2").arg(magnitude / 100).arg(magnitude % 100, 2, 10, QChar('0'));
}

// The store photos as kept (JSON text of slot -> object key) with each key made an address.
QString storePhotoAddresses(const QString& kept, const QString& ossBaseUrl) {
    QJsonObject photos = QJsonDocument::fromJson(kept.toUtf8()).object();
    for (auto it = photos.begin(); it != photos.end(); ++it)
        if (!it.value().toString().isEmpty()) it.value() = ossBaseUrl + it.value().toString();
    return photos.isEmpty() ? QString() : QString::fromUtf8(QJsonDocument(photos).toJson());
}

const char* avatarSvg() {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120" viewBox="0 0 120 120">
<rect width="120" height="120" fill="#FFD2AD"/>
<circle cx="60" cy="46" r="22" fill="#FF7403"/>
<path d="M18 112 C24 78 96 78 102 112 Z" fill="#FF7403"/>
</svg>
)";
}

const char* helpPage() {
    return R"(<!DOCTYPE html>
<html lang="zh-CN"><head><meta charset="utf-8"><title>帮助中心</title>
<meta name="viewport" content="width=device-width, initial-scale=1"></head>
<body style="font-family: sans-serif; margin: 16px; color: #323232">
<h3>如何接单？</h3><p>在任务大厅选择任务，点击抢单后按步骤完成工单并提交审核。</p>
<h3>忘记密码怎么办？</h3><p>在登录页点击“忘记密码?”，用注册手机号接收短信验证码后设置新密码。</p>
<h3>佣金何时到账？</h3><p>工单审核通过后，佣金进入我的钱包。</p>
</body></html>
)";
}
}  // namespace

DEV_ROUTES(accountRoutes) {
    const QString dataDir = ctx.dataDir;
    backend::Server* server = &ctx.server;

    // The demo user's profile: what the "我的" tab shows.
    ctx.api("User/GetDetailUsrMsg", [dataDir, server](const Request& request) {
        const qint64 userId = request.json.value("userId").toInteger();
        if (!signedInAs(request, userId)) return notSignedIn();
        const QJsonObject user = DevUsers::findById(DevUsers::load(dataDir), userId);
        if (user.isEmpty()) return Response::envelope(1, "用户不存在");
        // Saved pictures are object keys; the answer gives them as addresses under the
        // image base URL.
        const QString ossBaseUrl = server->baseUrl() + "images/";
        const QString headKey = user.value("HeadPortrait").toString();
        const QString head = headKey.isEmpty() ? server->baseUrl() + QString(kAvatarPath).mid(1)
                                               : ossBaseUrl + headKey;
        return Response::envelope(
            0, "",
            QJsonObject{{"usrName", user.value("nickName")},
                        {"sex", user.value("sex").toString("0")},
                        {"birth", user.value("birth").toString("1990-01-01")},
                        {"mobile", user.value("mobile")},
                        {"HeadPortrait", head},
                        {"authenticationState", DevUsers::verificationOf(dataDir, userId)},
                        // The profile gives the balance in yuan; the wallet keeps fen.
                        {"walletBalance", yuanText(DevWallets::availableFen(dataDir, userId))},
                        {"authenticationUserName", user.value("authenticationUserName")},
                        {"codeNbr", user.value("codeNbr")},
                        {"jdTime", user.value("jdTime").toInteger(0)},
                        {"userJdAddress", user.value("userJdAddress").toArray()},
                        {"storeName", user.value("storeName").toString()},
                        {"storeAddress", user.value("storeAddress").toString()},
                        {"storeIndustry", user.value("storeIndustry").toString()},
                        {"storePhoto",
                         storePhotoAddresses(user.value("storePhoto").toString(), ossBaseUrl)},
                        {"ossBaseUrl", ossBaseUrl}});
    });
    ctx.server.route(kAvatarPath,
                     [](const Request&) { return Response::bytes(avatarSvg(), "image/svg+xml"); });

    // A changed password works at the next sign-in; the user's other sessions end with the
    // old one (the phone that changed it goes on). Only for a signed-in user, and wrong old
    // passwords count as wrong ones at sign-in do.
    ctx.api("User/changePassword", [dataDir](const Request& request) {
        const qint64 userId = request.json.value("userId").toInteger();
        if (!signedInAs(request, userId)) return notSignedIn();
        QJsonObject user = DevUsers::findById(DevUsers::load(dataDir), userId);
        const QString newDigest = request.json.value("newPassword").toString();
        if (user.isEmpty()) return Response::envelope(1, "用户不存在");
        const QString mobile = user.value("mobile").toString();
        if (passwordWaits(request, mobile)) return Response::envelope(2, kPasswordWaitMessage);
        if (user.value("passWord").toString() != request.json.value("passWord").toString()) {
            passwordWrong(request, mobile);
            return Response::envelope(2, "旧密码错误");
        }
        passwordRight(request, mobile);
        if (!isDigest(newDigest)) return Response::envelope(3, "新密码格式错误");
        // The other sessions end before the password changes (see User/forgotPassword).
        if (!DevSessions::endOthers(request, userId)) return Response::envelope(9, "保存失败");
        user.insert("passWord", newDigest);
        if (!storeUser(dataDir, user)) return Response::envelope(9, "保存失败");
        return Response::envelope(0, "修改成功");
    });

    ctx.server.route(kHelpPath, [](const Request&) {
        return Response::bytes(helpPage(), "text/html; charset=utf-8");
    });
}
