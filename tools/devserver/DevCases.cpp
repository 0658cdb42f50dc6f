#include "DevCases.h"

#include <QDateTime>
#include <QJsonObject>
#include <algorithm>

#include "DevRoutes.h"
#include "DevTeams.h"
#include "DevUsers.h"
#include "backend/FileStore.h"

namespace {
// Ids the counter starts above (the seeded cases use 90001 to 90032).
constexpr qint64 kFirstCounterValue = 100000;

QString caseStamp(const QDateTime& moment) {
    return moment.toString(DevCases::kTimeFormat);
}

// A seeded case of the demo worker: one of the demo market's tasks (odd ids, outside the
// demo city, so the market's own tasks stay free to grab), in list `type` at node `nid`.
QJsonObject seededCase(int n, int type, const char* nid, const QString& name) {
    const int i = 2 * n + 1;
    const QDateTime now = QDateTime::currentDateTime();
    const QJsonObject team = DevTeams::postingTeam(i);
    return QJsonObject{
        {"type", type},
        {"instanceId", QString::number(90000 + n)},
        {"NId", nid},
        {"pid", QString::number(1000 + i)},
        {"cpId", QString::number(5000 + i)},
        {"compID", QString::number(team.value("compId").toInteger())},
        {"busiName", name},
        {"comm", QString::number(200 + 150 * n)},
        {"commDes", QString::number(2 + 1.5 * n, 'f', 2)},
        {"unit", n % 2 ? "单" : "份"},
        {"compName", team.value("compName")},
        {"compLogo", QString("market/team/%1.svg").arg(i % DevTeams::postingTeamCount())},
        {"inside", "1"},
        {"HaveGrid", "0"},
        {"isStop", "0"},
        {"caseNbr", QString("NO.2026%1").arg(90000 + n)},
        {"deadLine", caseStamp(now.addDays(3))},
        {"subTime", caseStamp(now.addDays(-1))},
        {"completeTime", caseStamp(now.addDays(-1))}};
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
    expired["deadLine"] = caseStamp(QDateTime::currentDateTime().addDays(-2));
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

constexpr char kCasesFile[] = "cases.json";
}  // namespace

namespace DevCases {
QJsonArray load(const QString& dataDir) {
    return backend::FileStore(dataDir).readArray(kCasesFile, seededCases);
}

bool save(const QString& dataDir, const QJsonArray& cases) {
    return backend::FileStore(dataDir).write(kCasesFile, cases);
}

void moveToFront(QJsonArray& cases, qsizetype index, const QJsonObject& entry) {
    cases.removeAt(index);
    cases.prepend(entry);
}

QString idOf(const QJsonObject& entry) {
    const QJsonValue id = entry.value("instanceId");
    return id.isString() ? id.toString() : QString::number(id.toInteger());
}

qint64 ownerOf(const QJsonObject& entry) {
    return entry.value("userId").toInteger(DevUsers::kDemoUserId);
}

qsizetype find(const QJsonArray& cases, const QString& instanceId) {
    if (instanceId.isEmpty()) return -1;
    for (qsizetype i = 0; i < cases.size(); ++i)
        if (DevCases::idOf(cases.at(i).toObject()) == instanceId) return i;
    return -1;
}

qsizetype findOwn(const QJsonArray& cases, const QString& instanceId, qint64 userId) {
    const qsizetype index = find(cases, instanceId);
    return index >= 0 && ownerOf(cases.at(index).toObject()) == userId ? index : -1;
}

QString nextInstanceId(const QString& dataDir) {
    qint64 last = kFirstCounterValue;
    for (const QJsonValue& entry : load(dataDir))
        last = std::max(last, DevCases::idOf(entry.toObject()).toLongLong());
    const std::optional<qint64> next = nextCount(dataDir, "case-counter", last);
    return next ? QString::number(*next) : QString();
}
}  // namespace DevCases
