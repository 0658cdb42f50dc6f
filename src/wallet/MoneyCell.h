#pragma once
#include "platform/TableCell.h"
#include "wallet/MoneyListModel.h"

class QLabel;

// A row of the money lists: four equal columns on a white strip, a 0.5-point line under it.
class MoneyCell : public TableCell {
    Q_OBJECT
public:
    // Which list the row belongs to; it picks the first two columns.
    enum ListType { Bill = 0, Frozen = 1, Audit = 2 };
    static constexpr int kRowHeight = 50;

    explicit MoneyCell(CellStyle style = StyleDefault, const QString& reuseIdentifier = QString(),
                       QWidget* parent = nullptr);

    qint32 type() const { return type_; }
    void setType(qint32 type) { type_ = type; }
    const MoneyListModel& moneyModel() const { return moneyModel_; }
    void setMoneyModel(const MoneyListModel& model);

    QLabel* dateLabel() const { return dateLabel_; }
    QLabel* sourceLabel() const { return sourceLabel_; }
    QLabel* businessLabe() const { return businessLabe_; }
    QLabel* moneyLabel() const { return moneyLabel_; }

    void layoutSubviews() override;

private:
    QWidget* cellView_;
    QLabel* dateLabel_;
    QLabel* sourceLabel_;
    QLabel* businessLabe_;
    QLabel* moneyLabel_;
    qint32 type_ = Bill;
    MoneyListModel moneyModel_;
};
