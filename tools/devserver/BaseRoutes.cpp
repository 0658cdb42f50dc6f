// The unread count of the demo world.
#include "DevRoutes.h"

using backend::Request;
using backend::Response;

namespace {
constexpr int kDemoUnread = 3;
}  // namespace

DEV_ROUTES(baseRoutes) {
    ctx.api("News/number", [](const Request&) {
        return Response::envelope("0", "", QJsonObject{{"unreadNum", kDemoUnread}});
    });
}
