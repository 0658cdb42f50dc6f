// Work orders of the demo world: the form of each demo task ("Case/getCaseJsons") with
// every kind of widget, the submission of a case ("Case/subCase"), which moves it to the
// "in review" list, and a demo reviewer that passes (paying the commission into the
// worker's wallet), sends back or refuses a case under review:
// GET /dev/review?instanceId=<id>&result=pass|change|fail.
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <utility>

#include "DevCases.h"
#include "DevMessages.h"
#include "DevPictures.h"
#include "DevRoutes.h"
#include "DevWallets.h"
#include "TaskDetailState.h"
#include "TextBounds.h"
#include "backend/FileStore.h"

using backend::Request;
using backend::Response;
using DevPictures::hostOf;

namespace {
QJsonArray options(std::initializer_list<std::pair<const char*, const char*>> list) {
    QJsonArray items;
    for (const auto& [id, text] : list) items.append(QJsonObject{{"id", id}, {"text", text}});
    return items;
}

// The full form: one widget of every kind, the amount following the kind of shop.
QJsonArray fullForm() {
    return QJsonArray{
        QJsonObject{{"id", "100"},
                    {"type", "lblwt"},
                    {"title1", "请在门店营业时间内到店，按下列要求填写并拍照，照片需清晰可辨。"}},
        QJsonObject{{"id", "101"},
                    {"type", "txtline"},
                    {"title1", "门店名称"},
                    {"text1", "请输入门店全称"},
                    {"isnull", true},
                    {"isonly", true}},
        QJsonObject{{"id", "102"},
                    {"type", "ddldown"},
                    {"title1", "门店类型"},
                    {"text1", "请选择"},
                    {"isnull", true},
                    {"items", options({{"1", "超市"}, {"2", "便利店"}, {"3", "药店"}})}},
        QJsonObject{{"id", "103"},
                    {"type", "ddldown"},
                    {"title1", "陈列位置"},
                    {"text1", "可多选"},
                    {"ismultiple", true},
                    {"items", options({{"11", "货架"},
                                       {"12", "端架"},
                                       {"13", "收银台"},
                                       {"14", "堆头"},
                                       {"15", "冷柜"}})}},
        QJsonObject{{"id", "104"},
                    {"type", "txtnum"},
                    {"title1", "陈列数量"},
                    {"text1", "件"},
                    {"ischarge", true}},
        QJsonObject{{"id", "105"},
                    {"type", "txtline"},
                    {"title1", "店长电话"},
                    {"default", "手机号"},
                    {"verifyType", 1}},
        QJsonObject{{"id", "106"},
                    {"type", "txtdate"},
                    {"title1", "到店时间"},
                    {"text1", "选择时间"},
                    {"datetype", "1"},
                    {"isnull", true}},
        QJsonObject{{"id", "107"},
                    {"type", "img"},
                    {"title1", "门头照片"},
                    {"text1", "请站在店门正前方，拍下完整的门头和店招"},
                    {"simpleimgurl", "samples/door.svg"},
                    {"isshowmark", true},
                    {"isgallery", false},
                    {"isnull", true}},
        QJsonObject{{"id", "108"}, {"type", "img"}, {"title1", "陈列照片"}},
        QJsonObject{{"id", "109"},
                    {"type", "txtmulti"},
                    {"title1", "备注"},
                    {"text1", "其他需要说明的情况"}},
        QJsonObject{{"id", "110"}, {"type", "txtdateval"}, {"title1", "有效期"}},
        QJsonObject{{"id", "111"}, {"type", "accessory"}, {"title1", "附件"}},
        QJsonObject{{"id", "199"},
                    {"type", "ispay"},
                    {"payModel", 1},
                    {"payCrlId", "102"},
                    {"payMoney", QJsonArray{QJsonObject{{"id", "1"}, {"value", "12"}},
                                            QJsonObject{{"id", "2"}, {"value", "8"}},
                                            QJsonObject{{"id", "3"}, {"value", "15"}}}}},
    };
}

// A short form with a fixed amount (yuan).
QJsonArray shortForm(const QString& amount) {
    return QJsonArray{
        QJsonObject{{"id", "201"},
                    {"type", "txtline"},
                    {"title1", "活动地点"},
                    {"text1", "请输入"},
                    {"isnull", true}},
        QJsonObject{{"id", "202"}, {"type", "img"}, {"title1", "现场照片"}, {"isshowmark", true}},
        QJsonObject{{"id", "299"}, {"type", "ispay"}, {"payModel", 0}, {"payMoney", amount}},
    };
}

const char* doorSample() {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="640" height="360">
<rect width="640" height="360" fill="#8ec5f0"/><rect y="300" width="640" height="60" fill="#9e9e9e"/>
<rect x="120" y="110" width="400" height="190" fill="#c0392b"/>
<rect x="150" y="130" width="340" height="50" fill="#FF7403"/>
<text x="320" y="165" font-size="30" fill="white" text-anchor="middle">示例门店</text>
<rect x="270" y="200" width="100" height="100" fill="#5d4037"/></svg>
)";
}

// The amount of the short form of a task the demo world lacks (a stale or hostile id).
constexpr char kUnknownTaskAmount[] = "15";

// The form of the task: the full one for an even id, else the short one, whose fixed amount
// is the task's commission.
QJsonArray formOf(qint64 pid) {
    if (pid % 2 == 0) return fullForm();
    return shortForm(demoTask(pid, QString()).value("commdesc").toString(kUnknownTaskAmount));
}

// What the form promises for the answers, in fen: its fixed amount, or the amount of the
// first option chosen in the widget that sets it; none when the answers choose none.
std::optional<qint64> payOf(const QJsonArray& form, const QJsonObject& answers) {
    for (const QJsonValue& value : form) {
        const QJsonObject widget = value.toObject();
        if (widget.value("type") != "ispay") continue;
        if (widget.value("payModel").toInt() != 1)
            return DevCases::fenOf(widget.value("payMoney").toString());
        const QString chosen = answers.value(widget.value("payCrlId").toString())
                                   .toVariant()
                                   .toString()
                                   .section(',', 0, 0);
        for (const QJsonValue& option : widget.value("payMoney").toArray())
            if (option.toObject().value("id").toString() == chosen)
                return DevCases::fenOf(option.toObject().value("value").toString());
    }
    return std::nullopt;
}

// The sample pictures lie in the image store, under the image address of the forms.
void writeSamples(const QString& dataDir) {
    backend::FileStore(dataDir).write(
        "storage/" + qEnvironmentVariable("VANTIRO_STORAGE_BUCKET", "tk-image") +
            "/samples/door.svg",
        doorSample());
}

// Only for the session's user, whose own cases alone come with their answers.
Response getCaseJsons(const QString& dataDir, const Request& request) {
    const qint64 userId = sessionUserOf(request);
    if (userId == 0) return notSignedIn();
    const QString instanceId = request.json.value("instanceid").toString();
    const qint64 pid = request.json.value("pid").toInteger();
    const QJsonArray cases = DevCases::load(dataDir);
    const qsizetype index = DevCases::findOwn(cases, instanceId, userId);
    // A case the user does not hold (yet) has its task's form without answers.
    const QJsonObject entry = index < 0 ? QJsonObject() : cases.at(index).toObject();
    const QJsonArray form = formOf(pid);
    return Response::envelope(
        0, "",
        QJsonObject{{"caseJson",
                     entry.value("caseJson").isString() ? entry.value("caseJson") : QJsonValue()},
                    {"formJosn", QString::fromUtf8(QJsonDocument(form).toJson())},
                    {"imgUrl", hostOf(request) + "/images/"}});
}

// Only a case of the session's user.
Response subCase(const QString& dataDir, const Request& request) {
    const qint64 userId = sessionUserOf(request);
    if (userId == 0) return notSignedIn();
    QJsonArray cases = DevCases::load(dataDir);
    const qsizetype index =
        DevCases::findOwn(cases, request.json.value("instanceId").toString(), userId);
    if (index < 0) return Response::envelope(1, "工单不存在");
    QJsonObject entry = cases.at(index).toObject();
    const QString node = entry.value("NId").toVariant().toString();
    if (node != "2" && node != "5") return Response::envelope(1, "工单当前不可提交");
    // The unique value of a case may be submitted once among the demo cases.
    const QString special = request.json.value("specialValue").toString();
    const QString caseJson = request.json.value("caseJson").toString();
    for (const auto& [text, bound] : {std::pair{special, textBounds::kUniqueValue},
                                      std::pair{caseJson, textBounds::kFormAnswers}})
        if (const std::optional<QString> refusal = overBound(text, bound))
            return Response::envelope(1, *refusal);
    for (qsizetype i = 0; i < cases.size() && !special.isEmpty(); ++i)
        if (i != index && cases.at(i).toObject().value("specialValue").toString() == special)
            return Response::envelope(1, "重复提交", 2);
    const QJsonDocument answers = QJsonDocument::fromJson(caseJson.toUtf8());
    if (!answers.isObject()) return Response::envelope(1, "工单内容有误");
    // The case pays what its form showed for these answers.
    if (const std::optional<qint64> pay =
            payOf(formOf(entry.value("pid").toVariant().toLongLong()), answers.object())) {
        entry["comm"] = QString::number(*pay);
        entry["commDes"] = QString("%1.%2").arg(*pay / 100).arg(*pay % 100, 2, 10, QChar('0'));
    }
    entry["caseJson"] = request.json.value("caseJson");
    entry["specialValue"] = special;
    entry["NId"] = "3";
    entry["type"] = 2;
    entry["subTime"] = QDateTime::currentDateTime().toString(DevCases::kTimeFormat);
    DevCases::moveToFront(cases, index, entry);
    if (!DevCases::save(dataDir, cases)) return Response::envelope(1, "保存失败");
    return Response::envelope(0, "提交成功");
}

// What the worker is told of each result of a review ("%1" the task's name).
struct ReviewNotice {
    const char* result;
    const char* type;
    const char* title;
    const char* content;
};
constexpr ReviewNotice kReviewNotices[] = {
    {"pass", "3040", "工单审核通过", "您提交的工单“%1”已审核通过，佣金已发放。"},
    {"change", "3041", "工单需修改", "您提交的工单“%1”需要修改，请修改后重新提交。"},
    {"fail", "3041", "工单审核未通过", "您提交的工单“%1”未通过审核。"},
};

// The demo reviewer: "pass" completes the case and pays its commission into the worker's
// wallet, "change" sends it back for changes and "fail" refuses it (and pays nothing).
Response review(const QString& dataDir, const Request& request) {
    QJsonArray cases = DevCases::load(dataDir);
    const qsizetype index = DevCases::find(cases, request.query.queryItemValue("instanceId"));
    if (index < 0) return Response::json({{"ok", false}, {"reason", "no such case"}}, 404);
    QJsonObject entry = cases.at(index).toObject();
    if (entry.value("NId").toVariant().toString() != "3")
        return Response::json({{"ok", false}, {"reason", "the case is not under review"}}, 409);
    const QString result = request.query.queryItemValue("result");
    const QString now = QDateTime::currentDateTime().toString(DevCases::kTimeFormat);
    if (result == "pass") {
        entry["NId"] = "0";
        entry["type"] = 3;
        entry["completeTime"] = now;
    } else if (result == "change") {
        entry["NId"] = "5";
        entry["type"] = 1;
    } else if (result == "fail") {
        entry["NId"] = "-3";
        entry["type"] = 4;
        entry["completeTime"] = now;
    } else {
        return Response::json({{"ok", false}, {"reason", "result is pass, change or fail"}}, 400);
    }
    const QJsonArray casesBefore = cases;
    DevCases::moveToFront(cases, index, entry);
    if (!DevCases::save(dataDir, cases)) return Response::json({{"ok", false}}, 500);
    const qint64 worker = DevCases::ownerOf(entry);
    if (result == "pass" &&
        !DevWallets::creditCommission(dataDir, worker, entry.value("comm").toVariant().toLongLong(),
                                      entry.value("busiName").toString(),
                                      entry.value("caseNbr").toString())) {
        // Not paid: not passed either.
        DevCases::save(dataDir, casesBefore);
        return Response::json({{"ok", false}}, 500);
    }
    // The worker is told of the result by a message, as the submission promised.
    const ReviewNotice& notice =
        *std::find_if(std::begin(kReviewNotices), std::end(kReviewNotices),
                      [&](const ReviewNotice& n) { return result == QLatin1String(n.result); });
    const bool told = DevMessages::post(
        dataDir, worker, notice.type, notice.title,
        QString(notice.content).arg(entry.value("busiName").toString()), DevCases::idOf(entry));
    if (!told) return Response::json({{"ok", false}}, 500);
    return Response::json({{"ok", true}, {"case", entry}});
}
}  // namespace

DEV_ROUTES(workOrderRoutes) {
    const QString dataDir = ctx.dataDir;
    writeSamples(dataDir);
    ctx.api("Case/getCaseJsons",
            [dataDir](const Request& request) { return getCaseJsons(dataDir, request); });
    ctx.api("Case/subCase",
            [dataDir](const Request& request) { return subCase(dataDir, request); });
    ctx.server.route("/dev/review",
                     [dataDir](const Request& request) { return review(dataDir, request); });
}
