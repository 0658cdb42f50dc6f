#pragma once
#include <QList>

#include "platform/TableCell.h"
#include "teams/TeamMemberModel.h"

class QLabel;

// The team page's members: "团队成员" with the count and an arrow on the top line, and below
// it one row of round avatars with the names underneath, as many as the screen's width holds.
class MembersCell : public TableCell {
    Q_OBJECT
public:
    static constexpr int kAvatarSize = 45;
    static constexpr int kAvatarStep = 67;

    explicit MembersCell(CellStyle style = StyleDefault, const QString& reuseIdentifier = QString(),
                         QWidget* parent = nullptr);

    // How many avatars fit on a screen of the main screen's width.
    static int capacity();

    const QList<TeamMemberModel>& memebersArray() const { return memebersArray_; }
    // Writes the count of records and replaces the avatars with those of `members`.
    void setMemebersArray(const QList<TeamMemberModel>& members);

    QLabel* memberTitle() const { return memberTitle_; }
    QLabel* memberCountLabel() const { return memberCountLabel_; }
    QLabel* leftImgView() const { return leftImgView_; }

    void layoutSubviews() override;

private:
    void setupMembersCellUI();

    QList<TeamMemberModel> memebersArray_;
    QLabel* memberTitle_ = nullptr;
    QLabel* memberCountLabel_ = nullptr;
    QLabel* leftImgView_ = nullptr;
};
