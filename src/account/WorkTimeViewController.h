#pragma once
#include "account/CheckListEditViewController.h"

// Edits when the worker takes orders: 1 "全天随时可接", 2 "周末节假日可接", 3 "时间不定" (0 not
// set); saved under "jdTime" as a number, handed back as its decimal text.
class WorkTimeViewController : public CheckListEditViewController {
    Q_OBJECT
public:
    explicit WorkTimeViewController(QObject* parent = nullptr);

    qint64 workTimeType() const { return workTimeType_; }
    void setWorkTimeType(qint64 type) { workTimeType_ = type; }
    void setJbTimeSaveCallBack(SaveCallBack callBack) { saveCallBack_ = std::move(callBack); }

protected:
    int checkedRow() const override;
    void chooseRow(int row) override { workTimeType_ = row + 1; }
    QString key() const override { return "jdTime"; }
    QJsonValue valueToSend() const override { return workTimeType_; }
    QString savedText() const override { return QString::number(workTimeType_); }

private:
    qint64 workTimeType_ = 0;
};
