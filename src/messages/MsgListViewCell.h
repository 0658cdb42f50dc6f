#pragma once
#include "messages/MsgListModel.h"
#include "platform/TableCell.h"

class QLabel;

// A row of the message centre: a round avatar with a red dot while unread, the sender's
// name, the title and the date without seconds, over a thin separator.
class MsgListViewCell : public TableCell {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 75;

    explicit MsgListViewCell(CellStyle style = StyleDefault,
                             const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    const MsgListModel& listModel() const { return listModel_; }
    void setListModel(const MsgListModel& model);

    QLabel* msgIcon() const { return msgIcon_; }
    QLabel* nameLabel() const { return nameLabel_; }
    QLabel* msgTitleLabel() const { return msgTitleLabel_; }
    QLabel* dateLabel() const { return dateLabel_; }
    QLabel* readFlag() const { return readFlag_; }
    QWidget* sepLine() const { return sepLine_; }

    void layoutSubviews() override;

private:
    void awakeFromNib();

    QLabel* msgIcon_;
    QLabel* nameLabel_;
    QLabel* msgTitleLabel_;
    QLabel* dateLabel_;
    QLabel* readFlag_;
    QWidget* sepLine_;
    MsgListModel listModel_;
};
