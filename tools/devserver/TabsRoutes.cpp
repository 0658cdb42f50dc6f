// The worker's cases of the my-tasks tab and the page behind the hidden counter of the
// "我的" tab.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

#include "DevRoutes.h"
#include "Paging.h"

using backend::Request;
using backend::Response;

namespace {
// cases.json in the data folder: the demo worker's cases, each with its list "type"
// (1 to do, 2 in review, 3 done, 4 failed); made with two cases on first use.
QJsonArray loadCases(const QString& dataDir) {
    QFile file(dataDir + "/cases.json");
    if (file.open(QIODevice::ReadOnly)) {
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
        if (document.isArray()) return document.array();
    }
    const QJsonArray cases{
        QJsonObject{
            {"type", 1}, {"instanceId", "90001"}, {"NId", "2"}, {"busiName", "门店海报张贴"}},
        QJsonObject{
            {"type", 2}, {"instanceId", "90002"}, {"NId", "3"}, {"busiName", "新品试吃推广"}}};
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QJsonDocument(cases).toJson());
    return cases;
}

const char* colorEggHtml() {
    return R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><meta name="viewport" content="width=device-width">
<title>彩蛋</title></head>
<body style="margin:0;background:#fe515f;color:#fff;font-family:sans-serif;text-align:center">
<h1 style="margin-top:40%">Vantiro</h1><p>谢谢你的每一次点击</p>
</body></html>
)";
}
}  // namespace

DEV_ROUTES(tabsRoutes) {
    const QString dataDir = ctx.dataDir;

    // Pages of "count" cases of one list, "index" counting pages from 0.
    ctx.api("Case/getMyCase", [dataDir](const Request& request) {
        const qint64 type = request.json.value("type").toInteger();
        const qint64 index = std::max<qint64>(0, request.json.value("index").toInteger());
        const qint64 count = std::clamp<qint64>(request.json.value("count").toInteger(20), 1, 100);
        QJsonArray list;
        // "instanceId" narrows the list to that one case.
        const QString instance = request.json.value("instanceId").toVariant().toString();
        for (const QJsonValue& entry : loadCases(dataDir))
            if (entry.toObject().value("type").toInteger() == type &&
                (instance.isEmpty() || entry.toObject().value("instanceId").toString() == instance))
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
