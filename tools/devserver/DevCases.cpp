#include "DevCases.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <functional>

#include "DevRoutes.h"
#include "DevUsers.h"
#include "TaskDetailState.h"
#include "backend/FileStore.h"

namespace {
// Ids the counter starts above (the seeded cases use 90001 to 90032).
constexpr qint64 kFirstCounterValue = 100000;

QString caseStamp(const QDateTime& moment) {
    return moment.toString(DevCases::kTimeFormat);
}

// The demo worker's seeded cases but the finished ones, by their number n: each of the task
// kFirstSeededTask + 2n + 1 (an odd one: the short form), in list `type` at node `nid`.
struct Seed {
    int n;
    int type;
    const char* nid;
    const char* name;
};
constexpr Seed kSeeds[] = {
    {1, 1, "2", "门店海报张贴"},        {2, 2, "3", "新品试吃推广"},
    {3, 1, "2", "社区地推（范围外）"},  {4, 1, "2", "商超陈列（暂停中）"},
    {5, 1, "2", "扫码拉新（已过期）"},  {6, 1, "5", "门头拍照（需修改）"},
    {7, 4, "-3", "问卷回访（未通过）"}, {8, 4, "-2", "节日促销（活动终止）"},
};
// The finished ones, a page and a bit.
constexpr int kFirstFinished = 10;
constexpr int kLastFinished = 32;
constexpr int kOutsideSeed = 3;
constexpr int kPausedSeed = 4;
// Past the market's tasks (1000 to 1359).
constexpr qint64 kFirstSeededTask = 1400;

qint64 seededTaskId(int n) {
    return kFirstSeededTask + 2 * n + 1;
}

QString seededName(int n) {
    for (const Seed& seed : kSeeds)
        if (seed.n == n) return QString::fromUtf8(seed.name);
    return QString("已完成的演示任务 %1").arg(n - kFirstFinished + 1);
}

// What the worker answered in the short form of a seeded case they submitted.
QString seededAnswers(const QString& place) {
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"201", place}, {"202", "samples/door.svg"}})
                                 .toJson(QJsonDocument::Compact));
}

// A seeded case of the demo worker, of the seeded task n, in list `type` at node `nid`, last
// changed `daysAgo` days ago.
QJsonObject seededCase(int n, int type, const char* nid, int daysAgo) {
    const QDateTime now = QDateTime::currentDateTime();
    QJsonObject entry = DevCases::ofTask(demoTask(seededTaskId(n), QString()));
    entry.insert("type", type);
    entry.insert("instanceId", QString::number(90000 + n));
    entry.insert("NId", nid);
    entry.insert("caseNbr", QString("NO.2026%1").arg(90000 + n));
    entry.insert("deadLine", caseStamp(now.addDays(3)));
    entry.insert("lastModifyTime", caseStamp(now.addDays(-daysAgo)));
    if (type != 1 || QLatin1String(nid) == QLatin1String("5")) {
        // Submitted: with its answers and the time it was sent.
        entry.insert("caseJson", seededAnswers(QStringLiteral("朝阳大悦城一层")));
        entry.insert("subTime", caseStamp(now.addDays(-daysAgo - 1)));
    }
    if (type == 3 || type == 4) entry.insert("completeTime", caseStamp(now.addDays(-daysAgo)));
    return entry;
}

// The demo worker's first cases: some in each list and state, and a page and a bit of
// finished ones. The demo messages tell of some of them.
QJsonArray seededCases() {
    QJsonArray cases;
    for (const Seed& seed : kSeeds) cases.append(seededCase(seed.n, seed.type, seed.nid, 1));
    const auto edit = [&cases](int n, const std::function<void(QJsonObject&)>& change) {
        QJsonObject entry = cases.at(n - 1).toObject();
        change(entry);
        cases.replace(n - 1, entry);
    };
    // Taken back from the review: in progress again, with its answers (message 3042).
    edit(1, [](QJsonObject& entry) {
        entry.insert("caseJson", seededAnswers(QStringLiteral("国贸商城北门")));
    });
    edit(5, [](QJsonObject& entry) {
        entry.insert("deadLine", caseStamp(QDateTime::currentDateTime().addDays(-2)));
    });
    // Sent back for changes (message 3041).
    edit(6, [](QJsonObject& entry) { entry.insert("disposeInfo", "照片模糊，请重新拍摄门头"); });
    edit(7, [](QJsonObject& entry) { entry.insert("disposeInfo", "门店信息与实际不符"); });
    for (int n = kFirstFinished; n <= kLastFinished; ++n)
        cases.append(seededCase(n, 3, "0", 1 + n - kFirstFinished));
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

void moveToFront(QJsonArray& cases, qsizetype index, QJsonObject entry) {
    entry.insert("lastModifyTime", caseStamp(QDateTime::currentDateTime()));
    cases.removeAt(index);
    cases.prepend(entry);
}

void addFirst(QJsonArray& cases, QJsonObject entry) {
    entry.insert("lastModifyTime", caseStamp(QDateTime::currentDateTime()));
    cases.prepend(entry);
}

QJsonObject ofTask(const QJsonObject& task) {
    const QString commission = task.value("commdesc").toString();
    return {{"pid", QString::number(task.value("pid").toInteger())},
            {"cpId", QString::number(task.value("cpid").toInteger())},
            {"compID", QString::number(task.value("pcompid").toInteger())},
            {"busiName", task.value("pname")},
            {"commDes", commission},
            {"comm", QString::number(fenOf(commission).value_or(0))},
            {"unit", task.value("unit")},
            {"compName", task.value("compname")},
            {"compLogo", task.value("headportrait").toString().section('/', -3)},
            {"inside", QString::number(task.value("inside").toInt())},
            {"HaveGrid", QString::number(task.value("havegrid").toInt())},
            {"isStop", QString::number(task.value("isStop").toInt())},
            {"areaList", task.value("arealist")}};
}

std::optional<qint64> fenOf(const QString& yuan) {
    static const QRegularExpression amount(QStringLiteral("^(\\d{1,12})(?:\\.(\\d{1,2}))?$"));
    const QRegularExpressionMatch match = amount.match(yuan.trimmed());
    if (!match.hasMatch()) return std::nullopt;
    return match.captured(1).toLongLong() * 100 +
           match.captured(2).leftJustified(2, QChar('0')).toLongLong();
}

std::optional<SeededTask> seededTask(qint64 pid) {
    if (pid <= kFirstSeededTask || pid > seededTaskId(kLastFinished)) return std::nullopt;
    const qint64 n = (pid - kFirstSeededTask - 1) / 2;
    const bool seeded = (pid - kFirstSeededTask) % 2 == 1 &&
                        (std::any_of(std::begin(kSeeds), std::end(kSeeds),
                                     [n](const Seed& seed) { return seed.n == n; }) ||
                         (n >= kFirstFinished && n <= kLastFinished));
    if (!seeded) return std::nullopt;
    return SeededTask{seededName(int(n)), n != kOutsideSeed, n == kPausedSeed};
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

Count nextInstanceId(const QString& dataDir) {
    qint64 last = kFirstCounterValue;
    for (const QJsonValue& entry : load(dataDir))
        last = std::max(last, DevCases::idOf(entry.toObject()).toLongLong());
    return nextCount(dataDir, "case-counter", last);
}
}  // namespace DevCases
