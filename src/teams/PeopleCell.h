#pragma once
#include <functional>

#include "platform/TableCell.h"
#include "teams/MobileCheckModel.h"

class QLabel;

// A row of the address-book invitation (65 high): the name, the number and, at the right,
// the state: "短信邀请>" (tap to text an invitation), "等待确认" or "已加入".
class PeopleCell : public TableCell {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 65;
    // Called with the row's number and the way of inviting (0: by text message).
    using InviteCallBack = std::function<void(const QString& phone, int method)>;

    explicit PeopleCell(CellStyle style = StyleDefault, const QString& reuseIdentifier = QString(),
                        QWidget* parent = nullptr);

    const MobileCheckModel& dataModel() const { return dataModel_; }
    void setDataModel(const MobileCheckModel& model);
    void setInviteCallBack(InviteCallBack callBack) { inviteCallBack_ = std::move(callBack); }

    QLabel* nameLabel() const { return nameLabel_; }
    QLabel* telephone() const { return telephone_; }
    QLabel* flagLabel() const { return flagLabel_; }

    void layoutSubviews() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void awakeFromNib();
    void flagClick();

    MobileCheckModel dataModel_;
    InviteCallBack inviteCallBack_;
    QLabel* nameLabel_ = nullptr;
    QLabel* telephone_ = nullptr;
    QLabel* flagLabel_ = nullptr;
};
