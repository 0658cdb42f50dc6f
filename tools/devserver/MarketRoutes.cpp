// The market of the demo world: four banners with their pictures and pages, two levels of
// business categories with pictures, and a few hundred tasks spread over the cities of
// the demo city list, listed page by page under the category, range and order filters.
#include <QJsonArray>
#include <QList>
#include <QString>
#include <algorithm>

#include "DevCases.h"
#include "DevCategories.h"
#include "DevPictures.h"
#include "DevRoutes.h"
#include "DevTeams.h"
#include "Paging.h"
#include "TaskDetailState.h"

using backend::Request;
using backend::Response;
using DevCategories::Category;
using DevCategories::categoryOf;
using DevCategories::kCategories;
using DevPictures::hostOf;
using DevPictures::picture;

namespace {
constexpr int kTaskCount = 360;
// The map-service codes of the demo city list (GeoRoutes).
const char* const kCityCodes[] = {"131", "289", "257", "340", "179", "75", "218", "315"};
const char* const kColours[] = {"#FF7403", "#3BA5F5", "#52C41A", "#9254DE", "#FA541C", "#13C2C2"};

// The number at the end of a path like "/market/banner/3.svg".
int trailingNumber(const QString& path) {
    const QString name = path.section('/', -1).section('.', 0, 0);
    return name.toInt();
}

struct Task {
    QJsonObject json;
    QString sku;
    QString fatherSku;
    double commission;
};

// The demo task of the index (its id 1000 + i), made the same on every start.
Task taskAt(int i, const QString& host) {
    static const QList<Category> leaves = [] {
        QList<Category> list;
        for (const Category& category : kCategories)
            if (category.fatherId != 0) list.append(category);
        return list;
    }();
    const Category& sku = leaves[i % leaves.size()];
    const QString city = kCityCodes[i % std::size(kCityCodes)];
    const QString other = kCityCodes[(i / 8 + 1) % std::size(kCityCodes)];
    const bool nationwide = i % 11 == 0;
    const int total = 100 * (1 + i % 5);
    const int open = total - (i * 37) % total;
    const double commission = 2 + (i * 7) % 48;
    const QJsonObject team = DevTeams::postingTeam(i);
    const QJsonObject json{
        {"pid", 1000 + i},
        {"cpid", 5000 + i},
        {"pcompid", team.value("compId")},
        {"pname", QString("%1任务 %2号").arg(sku.name).arg(i + 1)},
        {"Title", sku.name},
        {"totlecount", total},
        {"count", open},
        {"readcount", i % 50},
        // A nationwide task is in range wherever the worker is.
        {"inside", nationwide || i % 3 != 0 ? 1 : 0},
        {"limit", 1 + i % 7},
        {"havegrid", i % 2},
        {"isStop", i % 29 == 0 ? 1 : 0},
        {"cities", city + "," + other},
        {"arealist", nationwide ? QString("0") : city},
        {"commdesc", QString::number(commission, 'f', 2)},
        {"unit", i % 4 == 0 ? "份" : "单"},
        {"starttime", QString("2017-%1-01").arg(1 + i % 9, 2, 10, QChar('0'))},
        {"endtime", QString("2017-12-%1").arg(10 + i % 20)},
        {"skuname", sku.name},
        {"sku", QString::number(sku.id)},
        {"compname", team.value("compName")},
        {"headportrait",
         QString("%1/market/team/%2.svg").arg(host).arg(i % DevTeams::postingTeamCount())},
        {"logo", ""},
        {"Col3", ""}};
    return {json, QString::number(sku.id), QString::number(sku.fatherId), commission};
}

// The market's tasks.
QList<Task> makeTasks(const QString& host) {
    QList<Task> tasks;
    for (int i = 0; i < kTaskCount; ++i) tasks.append(taskAt(i, host));
    return tasks;
}

// The demo tasks for `host`, built once and kept for the host that last asked (the app
// reaches this server by one host; a client naming many must not grow the memory).
const QList<Task>& tasksFor(const QString& host) {
    static QString builtFor;
    static QList<Task> tasks;
    if (tasks.isEmpty() || builtFor != host) {
        tasks = makeTasks(host);
        builtFor = host;
    }
    return tasks;
}

bool inCity(const Task& task, qint64 cityCode) {
    if (cityCode == 0) return true;
    const QString areas = task.json.value("arealist").toString();
    return areas == "0" || areas.split(',').contains(QString::number(cityCode));
}

// The answer of "MobileBusi/recommendList": the page of the tasks that pass the filters;
// "999" when the page holds none.
Response recommendList(const Request& request, const QString& dataDir) {
    const QJsonObject grabbed = loadGrabCounts(dataDir);
    const QJsonObject body = request.json;
    const qint64 city = body.value("Citycode").toInteger();
    const QString sku = body.value("Sku").toVariant().toString();
    const QString inside = body.value("Inside").toString();
    const QString order = body.value("Orderby").toString();
    const qint64 index = std::max<qint64>(0, body.value("Pageindex").toInteger());
    const qint64 size = std::clamp<qint64>(body.value("Pagesize").toInteger(20), 1, 100);
    // A message asks for one task by its "cpId", wherever it may be done.
    if (body.contains("cpId")) {
        QJsonArray one;
        for (const Task& task : tasksFor(hostOf(request)))
            if (task.json.value("cpid").toInteger() == body.value("cpId").toInteger())
                one.append(task.json);
        return Response::envelope(0, QString(), one);
    }
    QList<Task> found;
    for (Task task : tasksFor(hostOf(request))) {
        if (!inCity(task, city)) continue;
        // Copies that workers hold are not open.
        const QString pid = QString::number(task.json.value("pid").toInt());
        task.json["count"] =
            std::max(0, task.json.value("count").toInt() - grabbed.value(pid).toInt());
        if (!sku.isEmpty() && task.sku != sku && task.fatherSku != sku) continue;
        if (!inside.isEmpty() && QString::number(task.json.value("inside").toInt()) != inside)
            continue;
        found.append(task);
    }
    if (order == "1" || order == "2")
        std::stable_sort(found.begin(), found.end(), [&](const Task& a, const Task& b) {
            return order == "1" ? a.commission < b.commission : a.commission > b.commission;
        });
    QJsonArray page;
    const PageRange range = pageRange(index, size, found.size());
    for (qsizetype i = range.first; i < range.end; ++i) page.append(found[i].json);
    if (page.isEmpty()) return Response::envelope("999", QStringLiteral("暂无更多任务"));
    return Response::envelope(0, QString(), page);
}

}  // namespace

QJsonObject demoTask(qint64 pid, const QString& host) {
    for (const Task& task : tasksFor(host))
        if (task.json.value("pid").toInteger() == pid) return task.json;
    const std::optional<DevCases::SeededTask> seeded = DevCases::seededTask(pid);
    if (!seeded) return {};
    QJsonObject json = taskAt(int(pid - 1000), host).json;
    json.insert("pname", seeded->name);
    json.insert("inside", seeded->inside ? 1 : 0);
    json.insert("isStop", seeded->stopped ? 1 : 0);
    json.insert("count", 0);
    return json;
}

namespace {
Response bannerList(const Request& request) {
    const QString host = hostOf(request);
    QJsonArray banners;
    for (int n = 1; n <= 4; ++n)
        banners.append(
            QJsonObject{{"ImageIndex", n},
                        {"ImageUri", QString("%1/market/banner/%2.svg").arg(host).arg(n)},
                        {"HttpUri", QString("%1/market/banner/%2.html").arg(host).arg(n)}});
    return Response::envelope(0, QString(), banners);
}

Response firstLevelCategories(const Request& request) {
    const qint64 father = request.json.value("fatherid").toInteger();
    QJsonArray list;
    for (const Category& category : kCategories)
        if (category.fatherId == father)
            list.append(QJsonObject{
                {"Id", category.id},
                {"Name", category.name},
                {"Logo", QString("%1/market/sku/%2.svg").arg(hostOf(request)).arg(category.id)}});
    return Response::envelope(0, QString(), list);
}

// Every category with its picture and a line about its tasks (the wizard's cards show both).
Response allCategories(const Request& request) {
    QJsonArray list;
    for (const Category& category : kCategories)
        list.append(QJsonObject{
            {"Id", category.id},
            {"Name", category.name},
            {"FatherId", category.fatherId},
            {"Level", category.fatherId == 0 ? 1 : 2},
            {"Logo", QString("%1/market/sku/%2.svg").arg(hostOf(request)).arg(category.id)},
            {"Introduce", QString("按要求完成%1任务，审核通过即得佣金").arg(category.name)}});
    return Response::envelope(0, QString(), list);
}
}  // namespace

DEV_ROUTES(marketRoutes) {
    ctx.api("Frame/getBanner", bannerList);
    ctx.api("Frame/GetSkuList", firstLevelCategories);
    ctx.api("Frame/GetAllSku", allCategories);
    const QString dataDir = ctx.dataDir;
    ctx.api("MobileBusi/recommendList",
            [dataDir](const Request& request) { return recommendList(request, dataDir); });
    ctx.server.route("/market/banner/*", [](const Request& request) {
        const int n = trailingNumber(request.path);
        if (request.path.endsWith(".html")) {
            const QString page =
                QString(
                    "<html><head><meta charset=\"utf-8\"><title>活动%1</title></head>"
                    "<body><h1>任务大厅活动 %1</h1></body></html>")
                    .arg(n);
            return Response::bytes(page.toUtf8(), "text/html; charset=utf-8");
        }
        // The caption stays below the band at the top where the market floats its location
        // title over the banner.
        return picture(kColours[n % std::size(kColours)], QString("任务大厅活动 %1").arg(n), 750,
                       292, 0.68);
    });
    ctx.server.route("/market/sku/*", [](const Request& request) {
        const Category* category = categoryOf(trailingNumber(request.path));
        if (!category) return Response::notFound();
        return picture(kColours[category->id % std::size(kColours)],
                       QString(category->name).left(1), 80, 80);
    });
    ctx.server.route("/market/team/*", [](const Request& request) {
        const int team = trailingNumber(request.path);
        if (team < 0 || team >= DevTeams::postingTeamCount()) return Response::notFound();
        return picture(kColours[team % std::size(kColours)],
                       DevTeams::postingTeam(team).value("compName").toString().left(1), 40, 40);
    });
}
