// Sign-in, the start image and the version check of the demo world.
#include <QJsonArray>

#include "DevDevices.h"
#include "DevRoutes.h"
#include "DevUsers.h"

using backend::Request;
using backend::Response;

namespace {
// The start image is served at this path, and getAppStartImag hands out its URL, so both routes
// must use this one constant.
constexpr const char* kStartImagePath = "/static/start-image.svg";
// The version the check offers when it offers one.
constexpr const char* kNewerVersionName = "3.1.0";
const char* startImageSvg() {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="375" height="667" viewBox="0 0 375 667">
<rect width="375" height="667" fill="#FF7403"/>
<circle cx="187.5" cy="280" r="90" fill="#FFFFFF" fill-opacity="0.25"/>
<circle cx="187.5" cy="280" r="56" fill="#FFFFFF"/>
<path d="M160 280 l20 20 l38 -42" stroke="#FF7403" stroke-width="12" fill="none"
 stroke-linecap="round" stroke-linejoin="round"/>
<rect x="97.5" y="430" width="180" height="14" rx="7" fill="#FFFFFF"/>
<rect x="127.5" y="460" width="120" height="10" rx="5" fill="#FFFFFF" fill-opacity="0.7"/>
</svg>
)";
}
}  // namespace

DEV_ROUTES(shellRoutes) {
    // The handlers capture the data folder by value and the server by pointer, so they do not keep
    // a reference to ctx itself.
    const QString dataDir = ctx.dataDir;
    backend::Server* server = &ctx.server;

    ctx.api("MobileUser/login", [dataDir](const Request& request) {
        const QString mobile = request.json.value("mobile").toString();
        const QJsonObject user = DevUsers::findByMobile(DevUsers::load(dataDir), mobile);
        // An unknown number gets the same code and message as a wrong password, so the answer does
        // not reveal which numbers exist.
        if (user.isEmpty()) return Response::envelope(1, "手机号或密码错误");
        // The wait is checked before the password is compared, so during a wait even the right
        // password is refused.
        if (passwordWaits(request, mobile))
            return Response::envelope(kPasswordWaitCode, kPasswordWaitMessage);
        if (user.value("passWord").toString() != request.json.value("passWord").toString()) {
            // Only a password that was compared and found wrong reaches passwordWrong; unknown
            // numbers and waiting requests never do.
            passwordWrong(request, mobile);
            return Response::envelope(1, "手机号或密码错误");
        }
        passwordRight(request, mobile);
        // The client is a device of the number from now on.
        Response answer = withSession(Response::envelope(0, "", user.value("userId")), request,
                                      user.value("userId").toInteger());
        answer.headers.append({"Set-Cookie", DevDevices::handOver(request, mobile)});
        return answer;
    });

    ctx.api("Frame/getAppStartImag", [server](const Request&) {
        return Response::envelope(0, "", server->baseUrl() + QString(kStartImagePath).mid(1));
    });

    // This route is registered on the server directly, not through ctx.api, so it answers with raw
    // SVG bytes rather than an envelope.
    ctx.server.route(kStartImagePath, [](const Request&) {
        return Response::bytes(startImageSvg(), "image/svg+xml");
    });

    ctx.api("Frame/checkUpgrade", [upgrade = ctx.upgrade](const Request&) {
        // With no upgrade the answer is status 0; otherwise it is status 1, and isForceUpgrade is
        // the text "1" only for Forced.
        if (upgrade == DevContext::Upgrade::None)
            return Response::envelope(0, "", QJsonObject{{"status", 0}});
        return Response::envelope(
            0, "",
            QJsonObject{{"status", 1},
                        {"versionName", kNewerVersionName},
                        {"isForceUpgrade", upgrade == DevContext::Upgrade::Forced ? "1" : "0"}});
    });
}
