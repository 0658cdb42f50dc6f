/*
 * Turns case-list JSON into OrderModel values, then hands them on as Case headers or as countdown
 * texts. initWithDictionary copies each known key through a table of member pointers, then writes
 * the numeric keys a second time whether or not they are present. casesOfMyCaseAnswer also stores
 * the answer's picture base URL, so that logos become full addresses. fillOrderHeaderModel and
 * countInfo derive what is shown from the filled fields.
 */
#include "cases/OrderModel.h"

#include <QHash>
#include <QJsonArray>

#include "cases/Case.h"
#include "platform/JsonValue.h"
#include "platform/UserDefaults.h"
#include "services/AppKeys.h"

namespace {
// The keys are the answer's exact, case-sensitive names; a key that isn't listed is ignored.
const QHash<QString, QString OrderModel::*>& fieldTable() {
    using M = OrderModel;
    static const QHash<QString, QString M::*> table{{"busiName", &M::busiName},
                                                    {"comm", &M::comm},
                                                    {"commDes", &M::commDes},
                                                    {"timeoutLimit", &M::timeoutLimit},
                                                    {"cpId", &M::cpId},
                                                    {"NId", &M::NId},
                                                    {"completeTime", &M::completeTime},
                                                    {"pid", &M::pid},
                                                    {"nName", &M::nName},
                                                    {"compLogo", &M::compLogo},
                                                    {"inside", &M::inside},
                                                    {"subTime", &M::subTime},
                                                    {"compName", &M::compName},
                                                    {"deadLine", &M::deadLine},
                                                    {"isPayfor", &M::isPayfor},
                                                    {"HaveGrid", &M::HaveGrid},
                                                    {"skuName", &M::skuName},
                                                    {"instanceId", &M::instanceId},
                                                    {"compID", &M::compID},
                                                    {"createTime", &M::createTime},
                                                    {"caseNbr", &M::caseNbr},
                                                    {"skuId", &M::skuId},
                                                    {"unit", &M::unit},
                                                    {"disposeInfo", &M::disposeInfo},
                                                    {"isStop", &M::isStop},
                                                    {"areaList", &M::areaList},
                                                    {"lastModifyTime", &M::lastModifyTime}};
    return table;
}

// Each key here must also be in fieldTable, because the second loop of initWithDictionary writes
// through the member pointer it finds there.
const char* const kNumberKeys[] = {"NId",    "comm",     "timeoutLimit", "pid",   "cpId",
                                   "inside", "HaveGrid", "compID",       "skuId", "isStop"};

}  // namespace

OrderModel OrderModel::orderModelWithDictionary(const QJsonObject& dictionary) {
    OrderModel model;
    model.initWithDictionary(dictionary);
    return model;
}

void OrderModel::initWithDictionary(const QJsonObject& dictionary) {
    const auto& table = fieldTable();
    for (auto it = dictionary.constBegin(); it != dictionary.constEnd(); ++it) {
        const auto field = table.constFind(it.key());
        if (field == table.constEnd()) continue;
        // A null leaves the text empty rather than showing "<null>".
        this->*field.value() = it.value().isNull() ? QString() : JsonValue::describe(it.value());
    }
    // For these ten keys the null-to-empty rule of the first loop doesn't hold: a missing or null
    // value gets whatever text describe makes of it.
    for (const char* key : kNumberKeys)
        this->*table.value(QString::fromLatin1(key)) =
            JsonValue::describe(dictionary.value(QLatin1String(key)));
}

QList<OrderModel> OrderModel::casesOfMyCaseAnswer(const QJsonValue& retObj) {
    const QJsonObject result = retObj.toObject();
    const QJsonValue baseUrl = result.value("ossBaseUrl");
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // An empty or non-text base URL leaves the stored one in place.
    if (baseUrl.isString() && !baseUrl.toString().isEmpty()) {
        defaults.setObject(baseUrl.toString(), StoredKey::kImgURLHeader);
        defaults.synchronize();
    }
    // The header is read back from storage after the write, so an answer without "ossBaseUrl"
    // still uses the header stored last.
    const QString header = storedText(StoredKey::kImgURLHeader);
    QList<OrderModel> cases;
    for (const auto& entry : result.value("caseList").toArray()) {
        // Entries that aren't objects are skipped, so the list can be shorter than caseList.
        if (!entry.isObject()) continue;
        OrderModel model = orderModelWithDictionary(entry.toObject());
        // With the header "base/" and the logo "a.png" the result is "base/a.png"; an empty logo
        // gives the bare header.
        model.compLogo = header + model.compLogo;
        cases.append(model);
    }
    return cases;
}

// Only the fields a case-list entry carries are copied; the header's counts, dates and cities keep
// what they held. orderType 1 marks the case as grabbed.
void OrderModel::fillOrderHeaderModel(Case& header) const {
    header.pid = pid;
    header.cpid = cpId;
    header.pname = busiName;
    header.unit = unit;
    header.commdesc = commDes;
    header.headportrait = compLogo;
    header.compname = compName;
    header.pcompid = compID;
    header.havegrid = HaveGrid;
    header.inside = inside;
    header.arealist = areaList;
    header.isStop = isStop;
    header.deadLine = deadLine;
    header.orderID = instanceId;
    header.nid = NId;
    header.orderType = 1;
}

qint64 OrderModel::nodeCode() const {
    return JsonValue::integerValue(NId);
}

QString OrderModel::countInfo(const QDateTime& now) const {
    // An empty deadline, or one holding "null" anywhere, means there is no deadline and no text.
    if (deadLine.isEmpty() || deadLine.contains(QLatin1String("null"))) return QString();
    const QDateTime end = QDateTime::fromString(deadLine, QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    // Whole seconds, the fraction dropped toward zero; a deadline that doesn't read counts
    // as no time left.
    const qint64 s = end.isValid() ? now.msecsTo(end) / 1000 : 0;
    if (s <= 0) return QStringLiteral("已过期");
    // With 93,784 seconds left: d = 1, h = 2 and m = 3, which gives "剩余1天2小时3分钟".
    const qint64 d = s / 86400, h = (s % 86400) / 3600, m = (s % 3600) / 60;
    if (d >= 1) {
        if (h >= 1 && m >= 1) return QStringLiteral("剩余%1天%2小时%3分钟").arg(d).arg(h).arg(m);
        if (h >= 1) return QStringLiteral("剩余%1天%2小时").arg(d).arg(h);
        // Days and minutes with zero hours end in "分" rather than "分钟".
        if (m >= 1) return QStringLiteral("剩余%1天%2分").arg(d).arg(m);
        return QStringLiteral("剩余%1天").arg(d);
    }
    if (h >= 1 && m >= 1) return QStringLiteral("剩余%1小时%2分").arg(h).arg(m);
    if (h >= 1) return QStringLiteral("剩余%1小时").arg(h);
    if (m >= 1) return QStringLiteral("剩余%1分").arg(m);
    // With 1 to 59 seconds left every unit is zero, and the text is empty, the same as having no
    // deadline.
    return QString();
}
