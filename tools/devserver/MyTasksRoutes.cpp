// The review side of the worker's cases in the demo world: the answers of a case with the
// widgets of its work order. The cases are those of cases.json, which the task detail's
// routes keep.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include "DevRoutes.h"

using backend::Request;
using backend::Response;

namespace {
QString hostOf(const Request& request) {
    const QByteArray host = request.header("Host");
    return "http://" + QString::fromLatin1(host.isEmpty() ? QByteArray("127.0.0.1") : host);
}

// The widgets of the demo work order, as "formJosn" text.
QString formJson() {
    const QJsonArray form{
        QJsonObject{{"id", "shop"},
                    {"type", "txtline"},
                    {"title1", "门店名称"},
                    {"text1", "请输入门店名称"},
                    {"isnull", true}},
        QJsonObject{{"id", "kind"},
                    {"type", "ddldown"},
                    {"title1", "门店类型"},
                    {"text1", "请选择"},
                    {"items", QJsonArray{QJsonObject{{"id", "1"}, {"text", "便利店"}},
                                         QJsonObject{{"id", "2"}, {"text", "商超"}},
                                         QJsonObject{{"id", "3"}, {"text", "餐饮"}}}}},
        QJsonObject{{"id", "note"}, {"type", "txtmulti"}, {"title1", "备注"}, {"default", "选填"}},
        QJsonObject{{"id", "photo"},
                    {"type", "img"},
                    {"title1", "门头照"},
                    {"isnull", true},
                    {"isshowmark", true},
                    {"isgallery", false}},
    };
    return QString::fromUtf8(QJsonDocument(form).toJson());
}
}  // namespace

DEV_ROUTES(myTasksRoutes) {
    const QString dataDir = ctx.dataDir;

    // The answers of a case (null before its first submission) and its work order's widgets.
    ctx.api("Case/getCaseJsons", [dataDir](const Request& request) {
        const QJsonValue id = request.json.value("instanceid");
        const QString instance = id.isDouble() ? QString::number(id.toInteger()) : id.toString();
        QFile file(dataDir + "/cases.json");
        const QJsonArray cases = file.open(QIODevice::ReadOnly)
                                     ? QJsonDocument::fromJson(file.readAll()).array()
                                     : QJsonArray();
        for (const QJsonValue& entry : cases) {
            const QJsonObject item = entry.toObject();
            if (item.value("instanceId").toString() != instance) continue;
            const QJsonValue answers = item.value("caseJson");
            return Response::envelope(
                0, "",
                QJsonObject{{"caseJson", answers.isString() ? answers : QJsonValue()},
                            {"formJosn", formJson()},
                            {"imgUrl", hostOf(request) + "/images/"}});
        }
        return Response::envelope(2, "工单不存在");
    });
}
