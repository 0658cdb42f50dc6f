// The worker's cases of the my-tasks tab and the page behind the hidden counter of the
// "我的" tab.
#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

#include "DevCases.h"
#include "DevRoutes.h"
#include "Paging.h"

using backend::Request;
using backend::Response;

namespace {
const char* colorEggHtml() {
    return R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><meta name="viewport" content="width=device-width">
<title>彩蛋</title></head>
<body style="margin:0;background:#fe515f;color:#fff;font-family:sans-serif;text-align:center">
<h1 style="margin-top:40%">Tavik</h1><p>谢谢你的每一次点击</p>
</body></html>
)";
}
}  // namespace

DEV_ROUTES(tabsRoutes) {
    const QString dataDir = ctx.dataDir;

    // Pages of "count" of the user's cases of one list, "index" counting pages from 0; only
    // for the session's user.
    ctx.api("Case/getMyCase", [dataDir](const Request& request) {
        const qint64 userId = userNamedIn(request, "userId");
        if (!signedInAs(request, userId)) return notSignedIn();
        const qint64 type = request.json.value("type").toInteger();
        const qint64 index = std::max<qint64>(0, request.json.value("index").toInteger());
        const qint64 count = std::clamp<qint64>(request.json.value("count").toInteger(20), 1, 100);
        QJsonArray list;
        // "instanceId" asks for that one case, in whatever list it is now (a message about a
        // review opens its case through the first list).
        const QString instance = request.json.value("instanceId").toVariant().toString();
        for (const QJsonValue& entry : DevCases::load(dataDir))
            if (DevCases::ownerOf(entry.toObject()) == userId &&
                (instance.isEmpty() ? entry.toObject().value("type").toInteger() == type
                                    : entry.toObject().value("instanceId").toString() == instance))
                list.append(entry);
        QJsonArray page;
        const PageRange range = pageRange(index, count, list.size());
        for (qsizetype i = range.first; i < range.end; ++i) page.append(list.at(i));
        // Logos are paths under this server.
        const QString base = "http://" + QString::fromLatin1(request.header("Host")) + "/";
        return Response::envelope(0, "", QJsonObject{{"caseList", page}, {"ossBaseUrl", base}});
    });

    ctx.server.route("/web/qa/coloerEgg.html", [](const Request&) {
        return Response::bytes(colorEggHtml(), "text/html; charset=utf-8");
    });
}
