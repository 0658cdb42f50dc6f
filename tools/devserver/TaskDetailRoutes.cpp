// The task detail of the demo world: each task's description, steps with pictures and
// materials, grabbing and giving up (a paused task is not grabbed; a grabbed task becomes a
// case in the worker's list and its open copies go down; a given-up case goes and the copy
// comes back), the case's node, the share texts, and the map service's district
// outlines.
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>
#include <cmath>
#include <numbers>

#include "DevCases.h"
#include "DevPictures.h"
#include "DevRoutes.h"
#include "InviteShare.h"
#include "TaskDetailState.h"

using backend::Request;
using backend::Response;
using DevPictures::hostOf;
using DevPictures::picture;

namespace {
QString stepsOf(qint64 pid) {
    QJsonArray steps{
        QJsonObject{
            {"stepNo", "1"},
            {"stepInfo", "到达门店后先与店长沟通，说明来意。活动介绍见 www.example.com/intro"},
            {"stepAttach", "门店|step/1.svg"}},
        QJsonObject{
            {"stepNo", "2"},
            {"stepInfo", "按要求张贴海报并拍照，照片需清晰完整。"},
            {"stepAttach", "海报|step/2.svg,近景|step/3.svg,远景|step/4.svg,店内|step/5.svg"}},
        QJsonObject{{"stepNo", "3"}, {"stepInfo", QString("提交工单，任务编号 %1。").arg(pid)}}};
    return QString::fromUtf8(QJsonDocument(steps).toJson(QJsonDocument::Compact));
}

// Answers the detail of one task. An unknown pid gives the error envelope "1" rather than an empty
// object. The host prefixes every link, so the video, pictures and files all point back at the
// server the request reached.
Response busiInfo(const Request& request) {
    const qint64 pid = request.json.value("pid").toInteger();
    const QJsonObject task = demoTask(pid, hostOf(request));
    if (task.isEmpty()) return Response::envelope("1", QStringLiteral("任务不存在"));
    const QString host = hostOf(request);
    // "busiSelf" is serialised to a string like "busiStep", so the client gets JSON text inside
    // JSON.
    const QJsonArray own{
        QJsonObject{{"title", "结算说明"}, {"content", "审核通过后三个工作日内结算。"}}};
    const QJsonObject info{
        {"busiProfile",
         QString("%1：到指定门店完成推广，按步骤拍照提交。").arg(task.value("pname").toString())},
        {"busiStep", stepsOf(pid)},
        {"busiVideo", host + "/taskdetail/video.html"},
        {"busiNotice", "请勿重复提交；照片不得翻拍。详情请看 http://www.example.com/rules"},
        {"busiTarget", "社区居民、门店顾客"},
        {"busiLightspot", "佣金高，结算快"},
        {"busiStandard", "照片清晰，海报完整可见，门头同框。"},
        {"busiSelf", QString::fromUtf8(QJsonDocument(own).toJson(QJsonDocument::Compact))},
        {"busiImgUrl", host + "/taskdetail/"},
        {"busiAttachment",
         QJsonArray{
             QJsonObject{{"title", "任务说明.txt"}, {"url", host + "/taskdetail/files/guide.txt"}},
             QJsonObject{{"title", "海报样张.png"},
                         {"url", host + "/taskdetail/files/poster.png"}}}}};
    return Response::envelope(0, QString(), info);
}

// Puts the result in the payload's "code" rather than the envelope: 3 for an unknown task or one
// with no copies left, 2 for a paused task, -2 when this user already holds a type-1 case of the
// task, and 0 with the new "instanceId" on success. Failures of the id counter or of saving use
// the error envelope "1" instead.
Response grabCase(const Request& request, const QString& dataDir) {
    const qint64 pid = request.json.value("pid").toInteger();
    const qint64 user = userNamedIn(request, "userId");
    if (!signedInAs(request, user)) return notSignedIn();
    const QJsonObject task = demoTask(pid, hostOf(request));
    if (task.isEmpty()) return Response::envelope(0, QString(), QJsonObject{{"code", 3}});
    // The team that posts a paused task takes no one on for it.
    if (task.value("isStop").toInt() == 1)
        return Response::envelope(0, QString(), QJsonObject{{"code", 2}});
    QJsonArray cases = DevCases::load(dataDir);
    for (const QJsonValue& entry : cases) {
        const QJsonObject c = entry.toObject();
        // Compares pids as text, so the stored case's "pid" must equal QString::number(pid).
        if (c.value("pid").toString() == QString::number(pid) && c.value("type").toInt() == 1 &&
            DevCases::ownerOf(c) == user)
            return Response::envelope(0, QString(), QJsonObject{{"code", -2}});
    }
    // Counts type-1 cases of every user, not only this one. For example, a task with "count" 5 and
    // 5 held copies gives 5 - 5 = 0, which returns code 3. A task without "count" reads 0 and is
    // always refused.
    const QJsonObject counts = loadGrabCounts(dataDir);
    const int held = counts.value(QString::number(pid)).toInt();
    if (task.value("count").toInt() - held <= 0)
        return Response::envelope(0, QString(), QJsonObject{{"code", 3}});
    // An exhausted counter and a value that could not be stored are separate cases, each with its
    // own message.
    const Count next = DevCases::nextInstanceId(dataDir);
    if (next.exhausted) return Response::envelope("1", QStringLiteral("工单编号已用完"));
    if (!next.value) return Response::envelope("1", QStringLiteral("保存失败"));
    const QString instanceId = QString::number(*next.value);
    // "limit" is a number of days, 1 when absent. A case grabbed now with limit 3 ends three days
    // from this moment, local time.
    const QDateTime deadline = QDateTime::currentDateTime().addDays(task.value("limit").toInt(1));
    QJsonObject entry = DevCases::ofTask(task);
    // Type 1 and node "2" make this an in-progress case, the state that both the duplicate check
    // above and loadGrabCounts look for.
    entry.insert("type", 1);
    entry.insert("userId", user);
    entry.insert("instanceId", instanceId);
    entry.insert("caseNbr", "NO.2026" + instanceId);
    entry.insert("NId", "2");
    entry.insert("deadLine", deadline.toString(DevCases::kTimeFormat));
    // Putting the new case first keeps each list newest first for the paging in getMyCase.
    DevCases::addFirst(cases, entry);
    if (!DevCases::save(dataDir, cases)) return Response::envelope("1", QStringLiteral("保存失败"));
    return Response::envelope(0, QString(), QJsonObject{{"code", 0}, {"instanceId", instanceId}});
}

// Gives up a case in progress (it goes, its copy comes back), or takes a case under review
// back into progress with its answers; only a case of the session's user.
Response undoCase(const Request& request, const QString& dataDir) {
    const qint64 user = userNamedIn(request, "userId");
    if (!signedInAs(request, user)) return notSignedIn();
    // The key is spelled "Instanceid" here, unlike "instanceId" in the other routes. The
    // toVariant().toString() step accepts the id as a number or as text.
    const QString instance = request.json.value("Instanceid").toVariant().toString();
    QJsonArray cases = DevCases::load(dataDir);
    // A negative index means there is no case with this id owned by this user, so another user's
    // case gets the same "not found" reply.
    const qsizetype i = DevCases::findOwn(cases, instance, user);
    if (i < 0) return Response::envelope("1", QStringLiteral("工单不存在"));
    QJsonObject entry = cases.at(i).toObject();
    // Node "3" is a submitted case. It goes back to node "2" and type 1, loses its submission time
    // and keeps its other fields, so the answers survive. It then moves to the front of the list.
    if (entry.value("NId").toVariant().toString() == QLatin1String("3")) {
        entry["NId"] = "2";
        entry["type"] = 1;
        entry.remove("subTime");
        DevCases::moveToFront(cases, i, entry);
        if (!DevCases::save(dataDir, cases))
            return Response::envelope("1", QStringLiteral("保存失败"));
        return Response::envelope(0, QStringLiteral("撤销成功"));
    }
    // Any other case is deleted outright. Because held copies are counted from type-1 cases, a
    // deleted in-progress case frees its copy for the next grab.
    cases.removeAt(i);
    if (!DevCases::save(dataDir, cases)) return Response::envelope("1", QStringLiteral("保存失败"));
    return Response::envelope(0, QStringLiteral("弃单成功"));
}

Response shareInfo(const Request& request) {
    // Only kind 2 is a task share; every other kind is answered by the invitation share.
    if (request.json.value("kind").toInteger() != 2) return inviteShareInfo(request);
    // The $cpId$, $pId$, $USER$ and $SN$ placeholders stay in the text as is; nothing here
    // substitutes them.
    const QString page = "http://127.0.0.1/share/task?cpid=$cpId$&pid=$pId$";
    QJsonArray entries;
    for (const char* type : {"100901", "100902", "100903"})
        entries.append(QJsonObject{{"type", type},
                                   {"linkUrl", page},
                                   {"title", "$USER$邀你一起做任务"},
                                   {"content", "来$SN$接任务赚佣金"},
                                   {"iconUrl", hostOf(request) + "/market/team/0.svg"}});
    return Response::envelope(0, QString(), entries);
}

// A rough outline: a circle of `radius` metres around a place, in planar map units.
QString circlePath(double latitude, double longitude, double radius, int points) {
    // 6378137 m is the WGS 84 equatorial radius that Mercator map units are based on.
    const double r = 6378137.0;
    const double lat = latitude * std::numbers::pi / 180;
    const double x0 = longitude * std::numbers::pi / 180 * r;
    const double y0 = std::log(std::tan(std::numbers::pi / 4 + lat / 2)) * r;
    // Mercator stretches distances by 1/cos(latitude), so the radius in metres is scaled to match.
    // At the equator the scale is 1; at 60° it is 2.
    const double scale = 1 / std::cos(lat);
    QStringList path;
    for (int i = 0; i < points; ++i) {
        // With 72 points, as district passes, the angle advances 5° per point, and the last point
        // stops short of closing the ring.
        const double a = 2 * std::numbers::pi * i / points;
        // Varies the radius between 0.85 and 1.15 times, with five bulges, so the outline looks
        // like a district rather than a perfect circle.
        const double wobble = 1 + 0.15 * std::sin(5 * a);
        path.append(QString("%1,%2")
                        .arg(x0 + std::cos(a) * radius * wobble * scale, 0, 'f', 2)
                        .arg(y0 + std::sin(a) * radius * wobble * scale, 0, 'f', 2));
    }
    return path.join(';');
}

struct District {
    const char* name;
    double latitude, longitude, radius;
};
// "中国" and "全国" share one centre and a 2000 km radius, so both give the same outline.
const District kDistricts[] = {
    {"北京市", 39.915, 116.404, 60000},   {"上海市", 31.2397, 121.4998, 50000},
    {"广州市", 23.1291, 113.2644, 45000}, {"深圳市", 22.5405, 113.9345, 35000},
    {"杭州市", 30.2741, 120.1551, 45000}, {"成都市", 30.5728, 104.0668, 50000},
    {"武汉市", 30.5928, 114.3055, 45000}, {"南京市", 32.0603, 118.7969, 40000},
    {"中国", 35.0, 105.0, 2000000},       {"全国", 35.0, 105.0, 2000000},
};

// Matches the fully decoded "city" query exactly against the table. An unknown or missing city
// gets {"status":1} with no result.
Response district(const Request& request) {
    const QString city = request.query.queryItemValue("city", QUrl::FullyDecoded);
    for (const District& d : kDistricts) {
        if (city != QString::fromUtf8(d.name)) continue;
        return Response::json(QJsonObject{
            {"status", 0},
            {"result",
             QJsonObject{
                 {"center", QJsonObject{{"lat", d.latitude}, {"lng", d.longitude}}},
                 {"paths", QJsonArray{circlePath(d.latitude, d.longitude, d.radius, 72)}}}}});
    }
    return Response::json(QJsonObject{{"status", 1}});
}

}  // namespace

// Builds a map from pid to the number of type-1 cases across all users. Cases without "pid" are
// skipped. For example, three in-progress cases of pid "7" give {"7": 3}.
QJsonObject loadGrabCounts(const QString& dataDir) {
    QJsonObject counts;
    for (const QJsonValue& entry : DevCases::load(dataDir)) {
        const QJsonObject c = entry.toObject();
        if (c.value("type").toInt() != 1 || !c.contains("pid")) continue;
        const QString pid = c.value("pid").toString();
        counts[pid] = counts.value(pid).toInt() + 1;
    }
    return counts;
}

DEV_ROUTES(taskDetailRoutes) {
    const QString dataDir = ctx.dataDir;
    ctx.api("MobileBusi/getBusiInfo", busiInfo);
    // Routes capture the data folder by value, so every request rereads the case file rather than
    // sharing any state in memory.
    ctx.api("Case/grabCase", [dataDir](const Request& r) { return grabCase(r, dataDir); });
    // "再干一单" after a submission grabs the same task again, with the same result codes.
    ctx.api("Case/onceAgain", [dataDir](const Request& r) { return grabCase(r, dataDir); });
    ctx.api("Case/undoCase", [dataDir](const Request& r) { return undoCase(r, dataDir); });
    ctx.api("Case/getNodeByFlag", [](const Request& request) {
        if (!signedInAs(request, userNamedIn(request, "userId"))) return notSignedIn();
        // Every signed-in user gets node 2, whatever the flag asks.
        return Response::envelope(0, QString(), 2);
    });
    ctx.api("MobileBusi/GetShareInfoResponse", shareInfo);
    ctx.server.route("/map/district", district);
    ctx.server.route("/taskdetail/step/*", [](const Request& request) {
        // Takes the last path segment up to its first dot: "/taskdetail/step/1.svg" gives "1",
        // which is drawn as a wide 400×200 blue picture, while every other name gives a 300×300
        // green one.
        const QString name = request.path.section('/', -1).section('.', 0, 0);
        const bool wide = name == "1";
        return picture(wide ? "#3BA5F5" : "#52C41A", "步骤图 " + name, wide ? 400 : 300,
                       wide ? 200 : 300);
    });
    ctx.server.route("/taskdetail/files/guide.txt", [](const Request&) {
        return Response::bytes(
            QStringLiteral("任务说明\n1. 到店沟通\n2. 张贴海报并拍照\n3. 提交工单\n").toUtf8(),
            "text/plain; charset=utf-8");
    });
    ctx.server.route("/taskdetail/files/poster.png",
                     [](const Request&) { return picture("#FF7403", "海报样张", 300, 400); });
    ctx.server.route("/taskdetail/video.html", [](const Request&) {
        return Response::bytes(
            "<html><head><meta charset=\"utf-8\"><title>任务视频</title></head>"
            "<body><h1>任务讲解视频</h1></body></html>",
            "text/html; charset=utf-8");
    });
}
