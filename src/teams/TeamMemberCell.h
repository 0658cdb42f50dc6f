#pragma once
#include "platform/TableCell.h"
#include "teams/MemeberInfoModel.h"

class QLabel;

// A row of the member list (70 high): the round avatar, the name (as wide as it measures,
// at most the screen width - 210), the creator badge, the phone number and, at the right,
// the server's invitation text, or "我" on the signed-in user's own row.
class TeamMemberCell : public TableCell {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 70;
    static constexpr int kAvatarSize = 44;

    explicit TeamMemberCell(CellStyle style = StyleDefault,
                            const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    const MemeberInfoModel& infoModel() const { return infoModel_; }
    void setInfoModel(const MemeberInfoModel& model);

    QLabel* memeberIcon() const { return memeberIcon_; }
    QLabel* memberName() const { return memberName_; }
    QLabel* cerFlag() const { return cerFlag_; }
    QLabel* telephone() const { return telephone_; }
    QLabel* inviteFlag() const { return inviteFlag_; }
    // The name label's width: the measured width of the name + 5.
    qreal nameWidthConstraint() const { return nameWidthConstraint_; }

    void layoutSubviews() override;

private:
    void awakeFromNib();

    MemeberInfoModel infoModel_;
    QLabel* memeberIcon_ = nullptr;
    QLabel* memberName_ = nullptr;
    QLabel* cerFlag_ = nullptr;
    QLabel* telephone_ = nullptr;
    QLabel* inviteFlag_ = nullptr;
    qreal nameWidthConstraint_ = 0;
};
