// The worker's cases of the my-tasks tab and the page behind the hidden counter of the
// "我的" tab.
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

#include "DevRoutes.h"
#include "Paging.h"

using backend::Request;
using backend::Response;

namespace {
// A seeded case of the demo worker: one of the demo market's tasks (odd ids, outside the
// demo city, so the market's own tasks stay free to grab), in list `type` at node `nid`.
QJsonObject seededCase(int n, int type, const char* nid, const QString& name) {
    const int i = 2 * n + 1;
    const QDateTime now = QDateTime::currentDateTime();
    return QJsonObject{{"type", type},
                       {"instanceId", QString::number(90000 + n)},
                       {"NId", nid},
                       {"pid", QString::number(1000 + i)},
                       {"cpId", QString::number(5000 + i)},
                       {"compID", QString::number(300 + i % 4)},
                       {"busiName", name},
                       {"comm", QString::number(200 + 150 * n)},
                       {"commDes", QString::number(2 + 1.5 * n, 'f', 2)},
                       {"unit", n % 2 ? "单" : "份"},
                       {"compName", "演示团队"},
                       {"compLogo", QString("market/team/%1.svg").arg(i % 4)},
                       {"inside", "1"},
                       {"HaveGrid", "0"},
                       {"isStop", "0"},
                       {"caseNbr", QString("NO.2026%1").arg(90000 + n)},
                       {"deadLine", now.addDays(3).toString("yyyy/MM/dd HH:mm:ss")},
                       {"subTime", now.addDays(-1).toString("yyyy/MM/dd HH:mm:ss")},
                       {"completeTime", now.addDays(-1).toString("yyyy/MM/dd HH:mm:ss")}};
}

// The demo worker's first cases: some in each list and state, and a page and a bit of
// finished ones.
QJsonArray seededCases() {
    QJsonObject inReview = seededCase(2, 2, "3", "新品试吃推广");
    inReview["caseJson"] = R"({"201":"朝阳大悦城一层","202":""})";
    QJsonArray cases{seededCase(1, 1, "2", "门店海报张贴"), inReview};
    QJsonObject outside = seededCase(3, 1, "2", "社区地推（范围外）");
    outside["inside"] = "0";
    cases.append(outside);
    QJsonObject paused = seededCase(4, 1, "2", "商超陈列（暂停中）");
    paused["isStop"] = "1";
    cases.append(paused);
    QJsonObject expired = seededCase(5, 1, "2", "扫码拉新（已过期）");
    expired["deadLine"] = QDateTime::currentDateTime().addDays(-2).toString("yyyy/MM/dd HH:mm:ss");
    cases.append(expired);
    QJsonObject sentBack = seededCase(6, 1, "5", "门头拍照（需修改）");
    sentBack["disposeInfo"] = "照片模糊，请重新拍摄门头";
    cases.append(sentBack);
    QJsonObject refused = seededCase(7, 4, "-3", "问卷回访（未通过）");
    refused["disposeInfo"] = "门店信息与实际不符";
    cases.append(refused);
    cases.append(seededCase(8, 4, "-2", "节日促销（活动终止）"));
    for (int n = 10; n < 33; ++n)
        cases.append(seededCase(n, 3, "0", QString("已完成的演示任务 %1").arg(n - 9)));
    return cases;
}

// cases.json in the data folder: the demo worker's cases, each with its list "type"
// (1 to do, 2 in review, 3 done, 4 failed); seeded on first use.
QJsonArray loadCases(const QString& dataDir) {
    QFile file(dataDir + "/cases.json");
    if (file.open(QIODevice::ReadOnly)) {
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
        if (document.isArray()) return document.array();
    }
    const QJsonArray cases = seededCases();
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
