#pragma once
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

struct Case;

// One case: a task the worker has grabbed, as an entry of "Case/getMyCase" sends it.
// Every field is a text except the draft mark. Keys that name no field are ignored.
class OrderModel {
public:
    QString busiName;
    QString comm;  // commission in fen, decimal text
    QString commDes;
    QString timeoutLimit;
    QString cpId;
    QString NId;  // the case's workflow node; decides its state
    QString completeTime;
    QString pid;
    QString nName;
    QString compLogo;
    QString inside;  // "0": outside the promotion range
    QString subTime;
    QString compName;
    QString deadLine;  // "yyyy/MM/dd HH:mm:ss"; empty or holding "null" means none
    QString isPayfor;
    QString HaveGrid;  // "0": no business-circle grid
    QString skuName;
    QString instanceId;
    QString compID;
    QString createTime;
    QString caseNbr;
    QString skuId;
    QString unit;
    QString disposeInfo;
    QString isStop;  // "1": the task is paused
    QString areaList;
    QString lastModifyTime;
    bool isSave = false;  // a local draft exists for the case

    // Present keys take the "%@" text of their value (a null one an empty text); then the ten
    // number keys ("NId", "comm", "timeoutLimit", "pid", "cpId", "inside", "HaveGrid", "compID",
    // "skuId", "isStop") are read again as "%@" text, so a missing one reads "(null)".
    static OrderModel orderModelWithDictionary(const QJsonObject& dictionary);
    void initWithDictionary(const QJsonObject& dictionary);

    // The models of a successful "Case/getMyCase" answer's "retObj": stores a non-empty text
    // "ossBaseUrl" under "ImgURLHeader" at once, builds one model per object of "caseList"
    // and joins "ImgURLHeader" in front of each "compLogo".
    static QList<OrderModel> casesOfMyCaseAnswer(const QJsonValue& retObj);

    // Copies the case into the detail screen's model and marks it grabbed (type 1); the
    // fields a case doesn't carry (copies, validity, cities, category) stay as they were.
    void fillOrderHeaderModel(Case& header) const;

    // The integer value of `NId` (0 when it holds none).
    qint64 nodeCode() const;
    // The time left until `deadLine`, counted from `now`: "已过期", "剩余…" or nothing
    // (an empty text) when there is no deadline or less than a minute is left.
    QString countInfo(const QDateTime& now) const;
};
